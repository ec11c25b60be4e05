#pragma once

#include <QKeyCombination>
#include <QString>
#include <array>

class HttpTransfer;
class QObject;

// What the camera panel of the single view sends: one command per button, the forms of the
// preset commands, and the preset names kept on the service and in memory.

// A button of the panel: its name, the direction it sends, the hint of its pressed look (may be
// empty) and the key that runs it too.
struct CameraButton {
    const char* name;
    const char* direction;
    const char* hint;
    QKeyCombination key;
    const char* keyName;
};

inline constexpr std::array<CameraButton, 13> kCameraButtons = {{
    {"cmdUp", "TiltUp", "", Qt::Key_Up, "↑"},
    {"cmdDown", "TiltDown", "", Qt::Key_Down, "↓"},
    {"cmdLeft", "PanLeft", "", Qt::Key_Left, "←"},
    {"cmdRight", "PanRight", "", Qt::Key_Right, "→"},
    {"cmdZoomIn", "ZoomTele", "ズームイン！", Qt::Key_PageUp, "Page Up"},
    {"cmdZoomOut", "ZoomWide", "ズームアウト！", Qt::Key_PageDown, "Page Down"},
    {"cmdNear", "FocusNear", "フォーカスの焦点を近くにします。", {}, ""},
    {"cmdFar", "FocusFar", "フォーカスの焦点を遠くにします。", {}, ""},
    {"cmdAf", "FocusAuto", "フォーカスの焦点をオートにします。", {}, ""},
    {"cmdBright", "Brighter", "画像の明るさを明るくします。", {}, ""},
    {"cmdDark", "Darker", "画像の明るさを暗くします。", {}, ""},
    {"cmdNorm", "DefaultBrightness", "画像の明るさを標準にします。", {}, ""},
    {"cmdHome", "HomePosition", "", Qt::Key_Home, "Home"},
}};

// A number in a command, written plain: decimal digits, and the empty text for 0.
QString CommandNumber(int number);
// "nphControlCamera?Direction=" + direction.
QString DirectionCommand(const QString& direction);
// The move to the preset the camera knows as preno.
QString PresetMoveCommand(int preno);
// Stores the camera's view as preset slot, in the form of the camera type: cameras of a type
// above 1 take "Set?Func=PresetName", the others "nphPresetNameCheck"; the name the camera gets
// is always the placeholder 5965.
QString PresetStoreCommand(int slot, bool typeAboveOne);
// Whether the type text of a camera is a number above 1. An empty type counts as no type; any
// other text that is not a number is reported as the form's error and counts as not above 1.
bool CameraTypeAboveOne(const QString& type, const QObject* form);

// Sends command to the camera of the current position with the camera's account, with the
// hourglass shown meanwhile; nothing while another camera request is in flight or without a
// camera. A refused command shows "カメラコントロール失敗".
void SendLiveCommand(HttpTransfer& inet, const QString& command);

// Stores the name of preset slot of camera cameraId on the service for the whole company, then
// in every copy in memory: each layout row of the camera and its first entry in the stores.
// False when the service refused, after its message.
bool SendPresetName(HttpTransfer& inet, const QString& cameraId, int slot, const QString& name);
// The in-memory part of that: the name in every layout row of the camera and in its first
// entry among the stores.
void RecordPresetName(const QString& cameraId, int slot, const QString& name);
