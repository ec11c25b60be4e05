#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// Where a camera looks: pan and tilt in degrees, zoom as a magnification.
struct CameraView {
    int pan = 0;
    int tilt = 0;
    int zoom = 1;

    bool operator==(const CameraView&) const = default;
};

// What a camera holds in its memory: its view, focus, brightness and stored presets.
struct CameraState {
    static constexpr int panLimit = 170;
    static constexpr int tiltLimit = 40;
    static constexpr int turnStep = 10;
    static constexpr int zoomMax = 10;
    static constexpr int focusLimit = 5;
    static constexpr int brightnessLimit = 5;
    static constexpr int presetMax = 99;

    CameraView view;
    bool autoFocus = true;
    int focus = 0; // manual focus offset: negative is nearer, 0 is sharp
    int brightness = 0;
    int lastPreset = 0; // the preset last moved to, 0 for none
    std::map<int, CameraView> presets;

    // The view a preset number has until something is stored under it, so a new camera can
    // already move to the presets the service lists for it.
    static CameraView factoryPreset(int number);

    // Carries out one "Direction" command; false when the command is unknown. A step beyond a
    // limit leaves the value at the limit.
    bool applyDirection(std::string_view direction);
    // Turns to the view stored under a preset number (see presetNumber).
    void moveToPreset(int number);
    // Stores the current view under a preset number.
    void storePreset(int number);
};

// A preset number written in plain decimal, 1 to CameraState::presetMax; nothing otherwise.
std::optional<int> presetNumber(std::string_view text);

} // namespace demo
