/*
 * Names every screen of the program as a compile-time constant holding the text under which the
 * navigation registers and looks up that screen. The constants are inline constexpr, so every file
 * that includes this header shares one definition, and a Name becomes a QString only when toString
 * is called.
 */
#pragma once

#include <QString>

// Every screen of the program by name: a screen opens another through the navigation by one of
// these constants, never by including it.
namespace screens {

// Holds only a pointer to a Latin-1 literal, so a Name is cheap to copy and usable in constant
// expressions; toString builds a new QString on each call.
struct Name {
    const char* text;
    QString toString() const { return QString::fromLatin1(text); }
};

namespace name {
inline constexpr Name frmLogin{"frmLogin"};
inline constexpr Name frmCIDInput{"frmCIDInput"};
inline constexpr Name ChangePASS{"ChangePASS"};
inline constexpr Name frmLive{"frmLive"};
inline constexpr Name frmAuto{"frmAuto"};
inline constexpr Name frmLive4{"frmLive4"};
inline constexpr Name frmLive9{"frmLive9"};
inline constexpr Name frmLive16{"frmLive16"};
inline constexpr Name frmCamSel{"frmCamSel"};
inline constexpr Name frmCamNmUpd{"frmCamNmUpd"};
inline constexpr Name frmRECResv{"frmRECResv"};
inline constexpr Name frmRECrev{"frmRECrev"};
inline constexpr Name frmRECdata{"frmRECdata"};
inline constexpr Name frmSRECrev{"frmSRECrev"};
inline constexpr Name frmSRECdata{"frmSRECdata"};
inline constexpr Name frmRECLook{"frmRECLook"};
inline constexpr Name frmTrecDisp{"frmTrecDisp"};
inline constexpr Name frmSrecDisp{"frmSrecDisp"};
inline constexpr Name frmTrecPlay{"frmTrecPlay"};
inline constexpr Name frmSrecPlay{"frmSrecPlay"};
inline constexpr Name RecAviPlayerf{"RecAviPlayerf"};
inline constexpr Name frmRECList{"frmRECList"};
inline constexpr Name frmLrecTimer{"frmLrecTimer"};
inline constexpr Name frmLRECdata{"frmLRECdata"};
inline constexpr Name frmLRecPlayer{"frmLRecPlayer"};
inline constexpr Name frmSnap{"frmSnap"};
inline constexpr Name frmUser{"frmUser"};
inline constexpr Name frmUserEach{"frmUserEach"};
} // namespace name

} // namespace screens
