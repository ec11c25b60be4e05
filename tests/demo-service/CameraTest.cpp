/*
 * Exercises the demo service's simulated cameras over HTTP. It covers account checks and what the
 * service logs for each request, pan, tilt, zoom, focus and brightness commands and their limits,
 * refused requests, preset storage in two URL forms, audio queries, MJPEG streams, injected
 * faults, and the camera list in the login document. Most tests use the suite's demo service and
 * either pick a camera id of their own or call resetCamera first, so one test's moves do not
 * affect another's. Pictures are compared through sceneOf and visiblyDifferent, which cut away the
 * bands that carry text and tolerate small drawing and JPEG differences.
 */
#include "DemoHttp.h"
#include "DemoServiceSuite.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace demohttp;
using testsupport::DemoFault;
using testsupport::DemoRequest;
using testsupport::DemoService;

namespace {

// These request targets are used by several tests. smallStream asks for the 320x240 size that the
// stream test checks each frame against.
const std::string homeCommand = "/nphControlCamera?Direction=HomePosition";
const std::string audioQuery = "/Get?Func=AudioSetup&Kind=1";
const std::string smallStream = "/nphMotionJpeg?Resolution=320x240&Quality=Motion";

// The picture between the caption and state bands: what a pan, tilt, zoom, focus or brightness
// change shows, and what the clock never touches.
QImage sceneOf(const std::string& jpeg) {
    const QImage picture = decodeJpeg(jpeg);
    // band is a sixth of the height: for a 240-row frame it cuts 40 rows at the top and at the
    // bottom and keeps the middle 160.
    const int band = picture.height() / 6;
    return picture.copy(0, band, picture.width(), picture.height() - 2 * band);
}

// Whether a watcher sees a difference between two scenes: a clear change of colour in more than
// a few pixels. (Text drawn by a thread for the first time differs by a few shades from later
// drawings, and JPEG blurs edges a little.)
bool visiblyDifferent(const QImage& a, const QImage& b) {
    // A size mismatch or an empty first image counts as a difference, so a failed decode cannot
    // pass as an unchanged picture.
    if (a.size() != b.size() || a.isNull()) {
        return true;
    }
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // shift is the largest single-channel difference. A pixel counts as changed only above
            // 16 levels, which absorbs JPEG and text-drawing noise.
            const int shift =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
            changed += shift > 16;
        }
    }
    // More than 0.5% of the pixels have to change: in a 320x160 scene that means more than 256
    // pixels.
    return changed > a.width() * a.height() / 200;
}

std::string still(const DemoCamera& camera) {
    // Fetches one still image with the camera's own account and returns the JPEG bytes of the
    // body.
    return get(camera.baseUrl(), "/SnapshotJPEG", camera.account).body;
}

class CameraSuite : public testsupport::DemoServiceSuite {};

} // namespace

// --- Accounts --------------------------------------------------------------------------------

enum class Who { nobody, wrongPassword, otherCamera, cameraAccount, administrator };

// grant is the text the service records for how a request was authorised, matched against
// DemoRequest::grant.
struct AccountCase {
    const char* name;
    std::string target;
    Who who;
    int status;
    QString grant;
};

void PrintTo(const AccountCase& c, std::ostream* out) {
    *out << c.name;
}

class CameraAccount : public testsupport::DemoServiceSuite,
                      public testing::WithParamInterface<AccountCase> {};

TEST_P(CameraAccount, IsCheckedAndRecorded) {
    const auto& c = GetParam();
    const DemoCamera cam = camera(*demo, "C001");
    // The array follows the order of Who's enumerators, so the cast below picks the matching
    // account. The second entry adds a character to the right password, and the third belongs to
    // another camera.
    const Account accounts[] = {{},
                                {cam.account.user, cam.account.password + "x"},
                                camera(*demo, "C002").account,
                                cam.account,
                                adminAccount(*demo)};
    const Account& account = accounts[static_cast<int>(c.who)];

    const Reply reply = get(cam.baseUrl(), c.target, account);
    EXPECT_EQ(reply.status, c.status);
    // A 401 has to offer Basic authentication so a client knows which credentials to send.
    if (c.status == 401) {
        EXPECT_TRUE(reply.authenticate.starts_with("Basic ")) << reply.authenticate;
    }

    // Exactly one logged request is expected, so the log has to hold only this test's request.
    const auto requests = demo->requests();
    ASSERT_EQ(requests.size(), 1);
    const DemoRequest& request = requests[0];
    // The logged path and query, joined with ?, have to reproduce the target that was sent.
    EXPECT_EQ(request.path.toStdString() + "?" + request.query.toStdString(), c.target);
    EXPECT_EQ(request.camera, "C001");
    EXPECT_EQ(request.account.toStdString(), account.user);
    EXPECT_EQ(request.grant, c.grant);
}

// The rows set out the rules. Control and viewer requests need the camera's own account, and the
// administrator is refused there. The audio query, by contrast, accepts only the administrator. A
// wrong password and another camera's account are both logged as refused, and no account is logged
// as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraAccount,
    testing::Values(
        AccountCase{"ControlWithoutAccount", homeCommand, Who::nobody, 401, "none"},
        AccountCase{"ControlWithWrongPassword", homeCommand, Who::wrongPassword, 401, "refused"},
        AccountCase{"ControlWithAnotherCamerasAccount", homeCommand, Who::otherCamera, 401,
                    "refused"},
        AccountCase{"ControlWithCameraAccount", homeCommand, Who::cameraAccount, 200, "camera"},
        AccountCase{"ControlWithAdministrator", homeCommand, Who::administrator, 401, "admin"},
        AccountCase{"ViewerWithoutAccount",
                    "/ImageViewer?Mode=Motion&Resolution=640x480&Quality=Standard", Who::nobody,
                    401, "none"},
        AccountCase{"ViewerWithCameraAccount",
                    "/ImageViewer?Mode=Motion&Resolution=640x480&Quality=Standard",
                    Who::cameraAccount, 200, "camera"},
        AccountCase{"AudioWithoutAccount", audioQuery, Who::nobody, 401, "none"},
        AccountCase{"AudioWithCameraAccount", audioQuery, Who::cameraAccount, 401, "camera"},
        AccountCase{"AudioWithAdministrator", audioQuery, Who::administrator, 200, "admin"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Commands ------------------------------------------------------------------------------

struct CommandCase {
    const char* name;
    // Commands sent first to reach the starting state, such as a limit.
    std::vector<std::string> before;
    std::string direction;
    // Only the listed state keys are checked; any other keys may hold any value.
    std::map<std::string, std::string> expected;
    // Whether the scene should differ visibly after the command. It is false at a limit, where
    // nothing moves.
    bool pictureChanges;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class CameraCommand : public testsupport::DemoServiceSuite,
                      public testing::WithParamInterface<CommandCase> {};

TEST_P(CameraCommand, ChangesTheStateAndThePicture) {
    const auto& c = GetParam();
    const DemoCamera cam = camera(*demo, "C002");
    // Reset so that moves made on C002 by earlier cases do not shift where the limits fall.
    resetCamera(cam);
    ASSERT_TRUE(command(cam, c.before));
    // The reference picture is taken after the commands in before, so at a limit the final command
    // should leave it as it is.
    const QImage before = sceneOf(still(cam));

    ASSERT_TRUE(command(cam, {c.direction}));

    const auto state = cameraState(cam);
    // state.at throws on a missing key, so the case fails if the service stops reporting that key.
    for (const auto& [key, value] : c.expected) {
        EXPECT_EQ(state.at(key), value) << key;
    }
    const QImage after = sceneOf(still(cam));
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(visiblyDifferent(after, before), c.pictureChanges);
}

// Repeats one direction count times, to walk a setting up to its limit.
std::vector<std::string> times(size_t count, const char* direction) {
    return std::vector<std::string>(count, direction);
}

// The limits follow from the step sizes. Tilt moves 10 per command, so four TiltUp reach 40 and a
// fifth changes nothing. Seventeen pan steps reach ±170. Zoom starts at 1 and nine ZoomTele reach
// 10. Focus and brightness move by 1 up to ±5. ZoomWide from 3 gives 2. HomePosition resets pan,
// tilt and zoom but keeps brightness and focus.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraCommand,
    testing::Values(
        CommandCase{"TiltUp", {}, "TiltUp", {{"tilt", "10"}, {"pan", "0"}}, true},
        CommandCase{"TiltUpStopsAtItsLimit", times(4, "TiltUp"), "TiltUp", {{"tilt", "40"}}, false},
        CommandCase{"TiltDown", {}, "TiltDown", {{"tilt", "-10"}}, true},
        CommandCase{
            "TiltDownStopsAtItsLimit", times(4, "TiltDown"), "TiltDown", {{"tilt", "-40"}}, false},
        CommandCase{"PanLeft", {}, "PanLeft", {{"pan", "-10"}, {"tilt", "0"}}, true},
        CommandCase{
            "PanLeftStopsAtItsLimit", times(17, "PanLeft"), "PanLeft", {{"pan", "-170"}}, false},
        CommandCase{"PanRight", {}, "PanRight", {{"pan", "10"}}, true},
        CommandCase{
            "PanRightStopsAtItsLimit", times(17, "PanRight"), "PanRight", {{"pan", "170"}}, false},
        CommandCase{"ZoomTele", {}, "ZoomTele", {{"zoom", "2"}}, true},
        CommandCase{
            "ZoomTeleStopsAtTenTimes", times(9, "ZoomTele"), "ZoomTele", {{"zoom", "10"}}, false},
        CommandCase{"ZoomWide", {"ZoomTele", "ZoomTele"}, "ZoomWide", {{"zoom", "2"}}, true},
        CommandCase{"ZoomWideStopsAtOnce", {}, "ZoomWide", {{"zoom", "1"}}, false},
        CommandCase{"FocusNear", {}, "FocusNear", {{"autofocus", "0"}, {"focus", "-1"}}, true},
        CommandCase{"FocusNearStopsAtItsLimit",
                    times(5, "FocusNear"),
                    "FocusNear",
                    {{"focus", "-5"}},
                    false},
        CommandCase{"FocusFar", {}, "FocusFar", {{"autofocus", "0"}, {"focus", "1"}}, true},
        CommandCase{
            "FocusFarStopsAtItsLimit", times(5, "FocusFar"), "FocusFar", {{"focus", "5"}}, false},
        CommandCase{"FocusAuto",
                    {"FocusNear", "FocusNear"},
                    "FocusAuto",
                    {{"autofocus", "1"}, {"focus", "0"}},
                    true},
        CommandCase{"Brighter", {}, "Brighter", {{"brightness", "1"}}, true},
        CommandCase{"BrighterStopsAtItsLimit",
                    times(5, "Brighter"),
                    "Brighter",
                    {{"brightness", "5"}},
                    false},
        CommandCase{"Darker", {}, "Darker", {{"brightness", "-1"}}, true},
        CommandCase{
            "DarkerStopsAtItsLimit", times(5, "Darker"), "Darker", {{"brightness", "-5"}}, false},
        CommandCase{"DefaultBrightness",
                    {"Darker", "Darker"},
                    "DefaultBrightness",
                    {{"brightness", "0"}},
                    true},
        CommandCase{
            "HomePositionKeepsFocusAndBrightness",
            {"PanRight", "TiltUp", "ZoomTele", "Brighter", "FocusFar"},
            "HomePosition",
            {{"pan", "0"}, {"tilt", "0"}, {"zoom", "1"}, {"brightness", "1"}, {"focus", "1"}},
            true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCommand {
    const char* name;
    std::string target;
    // Picks the administrator account for the /Get rows, so the answer concerns the function asked
    // for rather than the camera account being refused.
    bool administrator;
    int status;
};

void PrintTo(const RefusedCommand& c, std::ostream* out) {
    *out << c.name;
}

class CameraRefusedCommand : public testsupport::DemoServiceSuite,
                             public testing::WithParamInterface<RefusedCommand> {};

TEST_P(CameraRefusedCommand, AnswersAnErrorAndChangesNothing) {
    const auto& c = GetParam();
    const DemoCamera cam = camera(*demo, "C002");
    resetCamera(cam);
    // The whole state map is compared, so any side effect of a refused request shows up.
    const auto before = cameraState(cam);

    const Reply reply =
        get(cam.baseUrl(), c.target, c.administrator ? adminAccount(*demo) : cam.account);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(cameraState(cam), before);
}

// Unknown paths, directions and functions get 404. Known commands with bad data get 400, such as a
// missing preset number, preset 0, a non-Move operation, or an unknown stream size, quality or
// viewer mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRefusedCommand,
    testing::Values(
        RefusedCommand{"UnknownDirection", "/nphControlCamera?Direction=Spin", false, 404},
        RefusedCommand{"NoDirection", "/nphControlCamera", false, 404},
        RefusedCommand{"UnknownPath", "/nphPanTilt?Direction=PanLeft", false, 404},
        RefusedCommand{"UnknownSetFunction", "/Set?Func=Reboot", false, 404},
        RefusedCommand{"UnknownGetFunction", "/Get?Func=Network&Kind=1", true, 404},
        RefusedCommand{"AudioKindTwo", "/Get?Func=AudioSetup&Kind=2", true, 404},
        RefusedCommand{"PresetMoveWithoutNumber",
                       "/nphControlCamera?Direction=Preset&PresetOperation=Move&Data=", false, 400},
        RefusedCommand{"PresetMoveToZero",
                       "/nphControlCamera?Direction=Preset&PresetOperation=Move&Data=0", false,
                       400},
        RefusedCommand{"PresetWithoutMove",
                       "/nphControlCamera?Direction=Preset&PresetOperation=Delete&Data=1", false,
                       400},
        RefusedCommand{"StoreWithoutNumber", "/Set?Func=PresetName&Kind=&Data=5965", false, 400},
        RefusedCommand{"StreamOfAnUnknownSize", "/nphMotionJpeg?Resolution=640by480&Quality=Motion",
                       false, 400},
        RefusedCommand{"StreamOfAnUnknownQuality", "/nphMotionJpeg?Resolution=320x240&Quality=Best",
                       false, 400},
        RefusedCommand{"ViewerInAnotherMode",
                       "/ImageViewer?Mode=Still&Resolution=640x480&Quality=Motion", false, 400}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Presets -------------------------------------------------------------------------------

enum class PresetForm { set, check };

struct PresetCase {
    const char* name;
    QString camera;
    PresetForm form;
    int number; // each case of a camera its own, so an earlier case's view does not count
    // Whether this camera accepts this form; according to these rows, each camera accepts only one
    // of the two forms.
    bool accepted;
};

void PrintTo(const PresetCase& c, std::ostream* out) {
    *out << c.name;
}

class CameraPreset : public testsupport::DemoServiceSuite,
                     public testing::WithParamInterface<PresetCase> {};

TEST_P(CameraPreset, StoresTheViewOnlyInItsModelsForm) {
    const auto& c = GetParam();
    const DemoCamera cam = camera(*demo, c.camera);
    resetCamera(cam);
    // Moves away from home so the stored view can be told apart: pan 30, tilt -10, zoom 2.
    ASSERT_TRUE(command(cam, {"PanRight", "PanRight", "PanRight", "TiltDown", "ZoomTele"}));
    const auto view = cameraState(cam);

    const std::string number = std::to_string(c.number);
    // There are two URL forms for storing a preset: the Set form puts the number in Kind, and the
    // check form puts it in Data.
    const std::string store = c.form == PresetForm::set
                                  ? "/Set?Func=PresetName&Kind=" + number + "&Data=5965"
                                  : "/nphPresetNameCheck?PresetName=5965&Data=" + number;
    EXPECT_EQ(get(cam.baseUrl(), store, cam.account).status, c.accepted ? 200 : 400);

    // Going home first makes a successful preset move visible as a return to the stored view.
    ASSERT_TRUE(command(cam, {"HomePosition", "Preset&PresetOperation=Move&Data=" + number}));
    const auto moved = cameraState(cam);
    // The preset number is recorded even when the store was refused.
    EXPECT_EQ(moved.at("preset"), number);
    for (const char* key : {"pan", "tilt", "zoom"}) {
        if (c.accepted) {
            EXPECT_EQ(moved.at(key), view.at(key)) << key;
        }
    }
    if (!c.accepted) {
        // After a refused store, the move must not bring back pan 30.
        EXPECT_NE(moved.at("pan"), view.at("pan")) << "the refused store took the view";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPreset,
    testing::Values(PresetCase{"TypeTwoSetForm", "C001", PresetForm::set, 3, true},
                    PresetCase{"TypeTwoCheckForm", "C001", PresetForm::check, 4, false},
                    PresetCase{"TypeOneCheckForm", "C005", PresetForm::check, 3, true},
                    PresetCase{"TypeOneSetForm", "C005", PresetForm::set, 4, false},
                    PresetCase{"EmptyTypeCheckForm", "C003", PresetForm::check, 3, true},
                    PresetCase{"EmptyTypeSetForm", "C003", PresetForm::set, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Stores preset 1 at pan -10 and preset 2 at pan 20 (-10 plus three steps of 10). Each move then
// has to return its own pan, which shows the second store did not overwrite the first.
TEST_F(CameraSuite, PresetStoredOnceIsKeptWhenAnotherIsStored) {
    const DemoCamera cam = camera(*demo, "C011");
    resetCamera(cam);
    ASSERT_TRUE(command(cam, {"PanLeft"}));
    ASSERT_EQ(get(cam.baseUrl(), "/Set?Func=PresetName&Kind=1&Data=5965", cam.account).status, 200);
    ASSERT_TRUE(command(cam, {"PanRight", "PanRight", "PanRight"}));
    ASSERT_EQ(get(cam.baseUrl(), "/Set?Func=PresetName&Kind=2&Data=5965", cam.account).status, 200);

    ASSERT_TRUE(command(cam, {"Preset&PresetOperation=Move&Data=1"}));
    EXPECT_EQ(cameraState(cam).at("pan"), "-10");
    ASSERT_TRUE(command(cam, {"Preset&PresetOperation=Move&Data=2"}));
    EXPECT_EQ(cameraState(cam).at("pan"), "20");
}

// --- Audio ---------------------------------------------------------------------------------

TEST_F(CameraSuite, AudioQueryTellsWhetherTheOutputIsOn) {
    // C001 has the audio output on, and C004 has it off.
    const std::pair<const char*, const char*> cases[] = {{"C001", "OutputEnable:1"},
                                                         {"C004", "OutputEnable:0"}};
    for (const auto& [id, expected] : cases) {
        const Reply reply = get(camera(*demo, id).baseUrl(), audioQuery, adminAccount(*demo));
        EXPECT_EQ(reply.status, 200) << id;
        EXPECT_NE(reply.body.find(expected), std::string::npos) << id << ": " << reply.body;
        // Also rules out a body that carries OutputEnable:1 where 0 is expected.
        const bool on = reply.body.find("OutputEnable:1") != std::string::npos;
        EXPECT_EQ(on, std::string(expected) == "OutputEnable:1") << id;
    }
}

// --- Streams -------------------------------------------------------------------------------

TEST(CameraStream, DeliversFramesAtTheSetRate) {
    // A separate service is started with the frame rate set to 20, so frames should come 50 ms
    // apart.
    DemoService service({"--no-ftp", "--frame-rate", "20"});
    ASSERT_TRUE(service.isReady());
    const DemoCamera cam = camera(service, "C001");

    // 21 frames give 20 gaps to measure.
    const auto frames = readFrames(cam, smallStream, 21);
    ASSERT_EQ(frames.size(), 21);
    std::vector<int64_t> gaps;
    for (size_t i = 0; i < frames.size(); ++i) {
        const QImage picture = decodeJpeg(frames[i].jpeg);
        EXPECT_EQ(picture.size(), QSize(320, 240)) << "frame " << i;
        if (i > 0) {
            // Consecutive frame numbers show the reader was handed every frame that was drawn.
            EXPECT_EQ(frames[i].number, frames[i - 1].number + 1) << "a frame was skipped";
            gaps.push_back(frames[i].timeMs - frames[i - 1].timeMs);
        }
    }
    // The camera draws a frame every 50 ms; the middle gap ignores a late wake-up or two.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 50, 10);
    // Nor does the stream hand over frames faster than it draws them.
    EXPECT_GE(frames.back().arrived - frames.front().arrived, std::chrono::milliseconds(900));
}

TEST_F(CameraSuite, ViewersOfOneSizeShareTheFramesAndTheFeedStopsWhenTheyLeave) {
    const DemoCamera cam = camera(*demo, "C012");
    const std::string target = "/nphMotionJpeg?Resolution=240x180&Quality=Motion";
    // Both readers run at the same time on the same size, so their reads overlap and can be served
    // from one feed.
    auto first = std::async(std::launch::async, [&] { return readFrames(cam, target, 12); });
    auto second = std::async(std::launch::async, [&] { return readFrames(cam, target, 12); });
    const auto a = first.get();
    const auto b = second.get();
    ASSERT_EQ(a.size(), 12);
    ASSERT_EQ(b.size(), 12);

    int shared = 0;
    for (const StreamFrame& frame : a) {
        const auto same = std::find_if(b.begin(), b.end(), [&](const StreamFrame& other) {
            return other.number == frame.number;
        });
        if (same != b.end()) {
            ++shared;
            EXPECT_EQ(same->jpeg, frame.jpeg) << "frame " << frame.number;
        }
    }
    // At least half of the 12 frames have to share a number with the other reader, and each shared
    // number has to carry identical JPEG bytes, meaning one feed served both readers.
    EXPECT_GE(shared, 6);

    // The state key of the 240x180 feed; its value begins with the viewer and producing counts.
    const std::string feed = "feed 240x180 60";
    // Polls for up to 10 seconds at 20 ms intervals, because the feed stops some time after the
    // readers disconnect rather than at once.
    const QDeadlineTimer deadline(10000);
    auto state = cameraState(cam);
    while (!state[feed].starts_with("viewers=0 producing=0 ") && !deadline.hasExpired()) {
        QThread::msleep(20);
        state = cameraState(cam);
    }
    ASSERT_TRUE(state[feed].starts_with("viewers=0 producing=0 ")) << state[feed];
    // Only one feed was made for both viewers, and with nobody watching nothing is drawn.
    EXPECT_EQ(std::count_if(state.begin(), state.end(),
                            [](const auto& entry) { return entry.first.starts_with("feed "); }),
              1);
    // A second reading equal to the first shows nothing changes once producing is 0.
    EXPECT_EQ(cameraState(cam).at(feed), state[feed]);
}

TEST_F(CameraSuite, PanCommandChangesTheNextFramesOfAStream) {
    const DemoCamera cam = camera(*demo, "C013");
    resetCamera(cam);
    size_t commandAt = 0;
    // The callback runs for each frame as it arrives. When n is 3 it sends PanRight while the
    // stream keeps running, and it records that it did so.
    const auto frames = readFrames(cam, smallStream, 12, 20, [&](const StreamFrame&, size_t n) {
        if (n == 3) {
            commandAt = n;
            command(cam, {"PanRight"});
        }
    });
    ASSERT_EQ(frames.size(), 12);
    ASSERT_EQ(commandAt, 3);
    const QImage first = sceneOf(frames[0].jpeg);
    // The frame at index 2 comes before the command and has to match the first frame; the last
    // frame has to show the pan.
    EXPECT_FALSE(visiblyDifferent(sceneOf(frames[2].jpeg), first));
    EXPECT_TRUE(visiblyDifferent(sceneOf(frames.back().jpeg), first));
}

// --- Faults --------------------------------------------------------------------------------

TEST_F(CameraSuite, FaultsReplaceWhatACameraPathDoesUntilCleared) {
    const DemoCamera cam = camera(*demo, "C014");
    // Each setFault on the same path replaces the previous one: first a 503, then a fault after
    // which get reports no answer, then a fixed body for /Get.
    demo->setFault("/camera/C014/nphControlCamera", {"", 503});
    EXPECT_EQ(get(cam.baseUrl(), homeCommand, cam.account).status, 503);
    demo->setFault("/camera/C014/nphControlCamera", {"", 200, 0, true});
    EXPECT_FALSE(get(cam.baseUrl(), homeCommand, cam.account).answered);
    demo->setFault("/camera/C014/Get", {"OutputEnable:1", 200, 50});
    EXPECT_EQ(get(cam.baseUrl(), audioQuery, adminAccount(*demo)).body, "OutputEnable:1");
    // A fault of one camera leaves the others alone.
    EXPECT_EQ(
        get(camera(*demo, "C015").baseUrl(), homeCommand, camera(*demo, "C015").account).status,
        200);

    // clearFaults removes every fault, so C014 answers normally again, including its real audio
    // state of OutputEnable:0.
    demo->clearFaults();
    EXPECT_EQ(get(cam.baseUrl(), homeCommand, cam.account).status, 200);
    EXPECT_NE(get(cam.baseUrl(), audioQuery, adminAccount(*demo)).body.find("OutputEnable:0"),
              std::string::npos);
}

TEST_F(CameraSuite, StalledStreamHoldsItsFramesUntilTheFaultIsCleared) {
    const DemoCamera cam = camera(*demo, "C016");
    DemoFault stall;
    // stallAfter 2 lets two frames through and holds the rest, so the read that asks for five gets
    // back only two.
    stall.stallAfter = 2;
    demo->setFault("/camera/C016/nphMotionJpeg", stall);

    EXPECT_EQ(readFrames(cam, smallStream, 5, 2).size(), 2);

    demo->clearFaults();
    // Once the fault is cleared, a fresh stream delivers all five frames.
    EXPECT_EQ(readFrames(cam, smallStream, 5).size(), 5);
}

// --- Ports in the login document -----------------------------------------------------------

TEST_F(CameraSuite, LoginDocumentCarriesThePortsAndAccountsTheCamerasAnswerOn) {
    // The document is fetched only after this login succeeds with a body of exactly OK.
    ASSERT_EQ(get(*demo, loginTarget("VQR1000000001", "100002", "5678")).body, "OK");
    // The document arrives in Shift JIS and is converted to UTF-8 before pugixml parses it.
    const std::string utf8 =
        fromShiftJis(get(*demo, "/xml/VQR1000000001/100002_NO1.xml").body).toStdString();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(utf8.data(), utf8.size()));
    const auto cameras = document.document_element().child("CAMLIST");
    // cameras.txt lists each camera on its own line as tab-separated id, name, base address and
    // user.
    QFile listFile(QDir(demo->dataDir()).filePath("cameras.txt"));
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    const QStringList listing = QString::fromUtf8(listFile.readAll()).split('\n');
    int checked = 0;
    for (const auto& row : cameras.children("CAM")) {
        const QString id = row.child_value("USERCAMID");
        SCOPED_TRACE(id.toStdString());
        // Port and account are taken from the document rather than from the suite's helpers, so
        // the test proves the document's own values work.
        const DemoCamera fromDocument{
            id,
            {row.child_value("USERCAMUID"), row.child_value("USERCAMPWD")},
            QString(row.child_value("USERCAMPORT")).toInt()};
        const Reply challenge = get(fromDocument.baseUrl(), homeCommand);
        EXPECT_EQ(challenge.status, 401);
        // The realm of the challenge is the camera id.
        EXPECT_EQ(challenge.authenticate, "Basic realm=\"" + id.toStdString() + "\"");
        EXPECT_EQ(get(fromDocument.baseUrl(), homeCommand, fromDocument.account).status, 200);
        // The list of cameras for people trying the demo names the same address.
        EXPECT_TRUE(listing.contains(id + "\t" + row.child_value("USERCAMNM") + "\t" +
                                     fromDocument.baseUrl() + "\t" +
                                     row.child_value("USERCAMUID")));
        ++checked;
    }
    // All 16 cameras have to be checked, so a document with fewer entries fails.
    EXPECT_EQ(checked, 16);
}
