/*
 * Keeps a camera's movable state within its limits. Each direction command goes through one table
 * of clamped steps. A preset falls back to a computed factory view until a view is stored under
 * it.
 */
#include "CameraState.h"

#include "common/Decimal.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace demo {
namespace {

void step(int& value, int by, int low, int high) {
    // A step past a limit stops at the limit: tilt 35 moved up by 10 becomes 40.
    value = std::clamp(value + by, low, high);
}

void focusStep(CameraState& state, int by) {
    // Any manual focus step leaves autofocus, starting from the offset 0 that autofocus keeps.
    state.autoFocus = false;
    step(state.focus, by, -CameraState::focusLimit, CameraState::focusLimit);
}

} // namespace

CameraView CameraState::factoryPreset(int number) {
    // Spread over the turning range, alternately level and tilted down, zoomed in a little.
    const int index = number - 1;
    // Preset 1 gives pan -120, tilt 0, zoom 1; preset 11 (index 10) gives pan -90, tilt -10, zoom
    // 3. Pans stay within ±120, tilts between 0 and -20 and zooms between 1 and 4, all inside the
    // limits.
    return {-120 + 30 * (index % 9), -10 * (index % 3), 1 + index % 4};
}

bool CameraState::applyDirection(std::string_view direction) {
    using Command = std::function<void(CameraState&)>;
    // The table is built once, on first use, and names are matched exactly, case included.
    static const std::pair<std::string_view, Command> commands[] = {
        {"TiltUp", [](CameraState& s) { step(s.view.tilt, turnStep, -tiltLimit, tiltLimit); }},
        {"TiltDown", [](CameraState& s) { step(s.view.tilt, -turnStep, -tiltLimit, tiltLimit); }},
        {"PanLeft", [](CameraState& s) { step(s.view.pan, -turnStep, -panLimit, panLimit); }},
        {"PanRight", [](CameraState& s) { step(s.view.pan, turnStep, -panLimit, panLimit); }},
        {"ZoomTele", [](CameraState& s) { step(s.view.zoom, 1, 1, zoomMax); }},
        {"ZoomWide", [](CameraState& s) { step(s.view.zoom, -1, 1, zoomMax); }},
        {"FocusNear", [](CameraState& s) { focusStep(s, -1); }},
        {"FocusFar", [](CameraState& s) { focusStep(s, 1); }},
        {"FocusAuto",
         [](CameraState& s) {
             // Turning autofocus on also clears the manual offset, so the picture is drawn sharp
             // again.
             s.autoFocus = true;
             s.focus = 0;
         }},
        {"Brighter",
         [](CameraState& s) { step(s.brightness, 1, -brightnessLimit, brightnessLimit); }},
        {"Darker",
         [](CameraState& s) { step(s.brightness, -1, -brightnessLimit, brightnessLimit); }},
        {"DefaultBrightness", [](CameraState& s) { s.brightness = 0; }},
        {"HomePosition", [](CameraState& s) { s.view = CameraView(); }},
    };
    for (const auto& [name, command] : commands) {
        if (name == direction) {
            command(*this);
            return true;
        }
    }
    return false;
}

void CameraState::moveToPreset(int number) {
    const auto stored = presets.find(number);
    // A stored view wins; otherwise the factory view is used but not stored. lastPreset is set
    // either way.
    view = stored != presets.end() ? stored->second : factoryPreset(number);
    lastPreset = number;
}

void CameraState::storePreset(int number) {
    presets[number] = view;
}

std::optional<int> presetNumber(std::string_view text) {
    // The bounds are 1 and presetMax, so 0 and 100 give nothing.
    return decimalValue(text, 1, CameraState::presetMax);
}

} // namespace demo
