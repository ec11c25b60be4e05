/*
 * Tests the live screen's camera panel against a demo service: each test opens the single view at
 * a fixture camera's position on page 0, works its buttons, keys or preset name field, then checks
 * the requests the demo recorded, the demo camera's state, the scripted message boxes and the
 * in-memory tables. SetUp reads the camera administrator account from the demo settings and logs
 * in as 100002 before any test runs. open() clears the requests of the screen's load, so sent()
 * holds only what the test itself caused. TearDown destroys the screen, then deletes the preset
 * names stored for C002, C003 and C005. Globals such as gKengen, gSelTable and gBusy are the state
 * shared between the screen and the checks.
 */
#include "DemoHttp.h"
#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/LiveLookups.h"
#include "live/frmLive.h"
#include "platform/base/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

using demohttp::cameraState;
using demohttp::DemoCamera;
using testsupport::click;
using testsupport::control;
using testsupport::DemoRequest;
using testsupport::typeInto;

// Where the fixture's cameras sit on page 0 of the demo layout: C002 (type 2, also on page 2)
// at position 1, C004 (type 2, its preset slot 2 known to the camera as 3) at 2, C005 (type 1)
// at 4, C003 (no type) at 6; position 3 is empty.
constexpr qint16 kTypeTwo = 1;
// C004's slot 2 reaches the camera as Data=3, which the move and key tests rely on.
constexpr qint16 kPresetsDiffer = 2;
constexpr qint16 kTypeOne = 4;
constexpr qint16 kNoType = 6;

// Compared verbatim with the scripted boxes, so these texts must match the screen's messages
// exactly.
const QString kControlFailed = QStringLiteral("カメラコントロール失敗");
const QString kStored = QStringLiteral("プリセット登録完了しました！");

// Puts a name into the field as an input method does (keys cannot type Japanese).
void enterName(const QWidget* screen, const QString& text) {
    auto* field = control<QLineEdit>(screen, "txtPreNm");
    // Focus comes first so the field is the focus widget; setText sends no key events, so no
    // keystroke reaches the screen's key handling.
    field->setFocus();
    field->setText(text);
}

class CameraPanel : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        // When the base SetUp failed fatally the demo may be unusable, so nothing below touches
        // it.
        if (HasFatalFailure()) {
            return;
        }
        // The sound query of a camera with audio takes the administrator account.
        const QSettings settings(demo->settingsFile(), QSettings::IniFormat);
        // Read from the SYSTEM group of the demo's INI file; a missing key yields an empty string.
        gCamAdminUser = settings.value("SYSTEM/CAMADMINUSER").toString();
        gCamAdminPassword = settings.value("SYSTEM/CAMADMINPASS").toString();
        // Every test starts logged in as 100002, which is why the preset registration request
        // carries USERID=100002.
        ASSERT_TRUE(testsupport::logInAs(QStringLiteral("100002"), QStringLiteral("5678")));
    }
    void TearDown() override {
        // The screen goes before the rows are deleted, so no frmLive outlives its test.
        form.reset();
        // Only these cameras get names here; the seeded presets stay.
        demo->execute(
            QStringLiteral("DELETE FROM presets WHERE camid IN ('C002', 'C003', 'C005')"));
    }

    // Opens the single view at a position of page 0 as the login does, active, then forgets the
    // requests of its load.
    frmLive* open(qint16 position) {
        // Set before the screen is constructed; the position chosen here decides which camera
        // FindCurrentCamera later reports.
        gCurPage = 0;
        gSinglePos = position;
        // Assigning over a live screen constructs the new one before the old is destroyed, which
        // is why the looping tests reset form after each case.
        form = std::make_unique<frmLive>();
        form->show();
        // Made active so focus and QApplication::focusWidget behave as for a user, as the key
        // tests check.
        QApplication::setActiveWindow(form.get());
        // Drops the load's requests (viewer, stream, sound query) so sent() counts only what the
        // test triggers.
        demo->clearRequests();
        return form.get();
    }

    DemoCamera camera(const char* id) const {
        return demohttp::camera(*demo, QString::fromLatin1(id));
    }

    // The commands and scripts sent since the load: camera ID (empty for the web server),
    // path and query, without the viewer, its stream and the sound query.
    QStringList sent() const {
        QStringList texts;
        for (const DemoRequest& request : demo->requests()) {
            // The three camera command paths count as commands; anything under /main/ is a script
            // of the web server.
            const bool command = request.path == "/nphControlCamera" ||
                                 request.path == "/nphPresetNameCheck" || request.path == "/Set";
            if (command || request.path.startsWith("/main/")) {
                // A camera command must carry the camera grant; web server scripts have an empty
                // camera and pass.
                EXPECT_TRUE(request.camera.isEmpty() || request.grant == "camera")
                    << "a command without the camera account: " << request.path.toStdString();
                // Gives texts such as "C002/nphControlCamera?Direction=PanLeft", or
                // "/main/preupdnew.php?..." with no camera in front.
                texts.append(request.camera + request.path + u'?' + request.query);
            }
        }
        return texts;
    }

    testsupport::ProgramFolder folder;
    // Collects the message boxes the screen shows; tests compare script.texts() and each box's
    // icon.
    dialogs::Script script;
    std::unique_ptr<frmLive> form;
};

// --- Commands ------------------------------------------------------------------------------

struct ButtonCase {
    const char* button;
    const char* direction;
    // Puts the camera in a state the button can visibly change, e.g. two ZoomTele before ZoomWide,
    // after which the zoom must read 2.
    std::vector<std::string> before; // sent straight to the camera first
    // Only these keys of the camera's state are checked; others are ignored.
    std::map<std::string, std::string> expected;
};

TEST_F(CameraPanel, EachButtonSendsItsCommandToTheShownCamera) {
    const ButtonCase cases[] = {
        {"cmdUp", "TiltUp", {}, {{"tilt", "10"}}},
        {"cmdDown", "TiltDown", {}, {{"tilt", "-10"}}},
        {"cmdLeft", "PanLeft", {}, {{"pan", "-10"}}},
        {"cmdRight", "PanRight", {}, {{"pan", "10"}}},
        {"cmdZoomIn", "ZoomTele", {}, {{"zoom", "2"}}},
        {"cmdZoomOut", "ZoomWide", {"ZoomTele", "ZoomTele"}, {{"zoom", "2"}}},
        {"cmdNear", "FocusNear", {}, {{"autofocus", "0"}, {"focus", "-1"}}},
        {"cmdFar", "FocusFar", {}, {{"autofocus", "0"}, {"focus", "1"}}},
        {"cmdAf", "FocusAuto", {"FocusNear"}, {{"autofocus", "1"}, {"focus", "0"}}},
        {"cmdBright", "Brighter", {}, {{"brightness", "1"}}},
        {"cmdDark", "Darker", {}, {{"brightness", "-1"}}},
        {"cmdNorm", "DefaultBrightness", {"Darker", "Darker"}, {{"brightness", "0"}}},
        {"cmdHome",
         "HomePosition",
         {"PanRight", "TiltUp", "ZoomTele"},
         {{"pan", "0"}, {"tilt", "0"}, {"zoom", "1"}}},
        {"lblHOME", "HomePosition", {"PanLeft", "TiltDown"}, {{"pan", "0"}, {"tilt", "0"}}},
    };
    frmLive* screen = open(kTypeTwo);
    const DemoCamera cam = camera("C002");
    // The HOME label acts as a button too, checked as the last case.
    EXPECT_EQ(control<QLabel>(screen, "lblHOME")->text(), "HOME");
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts from a reset camera; its setup commands go straight to the camera and
        // are then cleared, so sent() holds only the click's request.
        demohttp::resetCamera(cam);
        ASSERT_TRUE(demohttp::command(cam, c.before));
        demo->clearRequests();

        click(screen, c.button);

        // Exactly one request: a command sent twice or an extra query would fail here.
        EXPECT_EQ(sent(), QStringList({QStringLiteral("C002/nphControlCamera?Direction=") +
                                       QLatin1String(c.direction)}));
        const auto state = cameraState(cam);
        for (const auto& [key, value] : c.expected) {
            EXPECT_EQ(state.at(key), value) << key;
        }
        EXPECT_TRUE(control<QLabel>(screen, "cmdHomeOn")->isHidden());
    }
    // Across all cases no box appeared and the busy flag was released after every command.
    EXPECT_TRUE(script.boxes.isEmpty());
    EXPECT_FALSE(gBusy);
}

TEST_F(CameraPanel, ASecondClickDuringACommandIsRefusedAsBusy) {
    frmLive* screen = open(kTypeTwo);
    demohttp::resetCamera(camera("C002"));
    demo->clearRequests();
    // The right click happens while the left click's request is still pending.
    testsupport::duringNextRequest(screen, [screen] { click(screen, "cmdRight"); });

    click(screen, "cmdLeft");

    EXPECT_EQ(sent(), QStringList({"C002/nphControlCamera?Direction=PanLeft"}));
    EXPECT_EQ(script.texts(), QStringList({kBusyMessage}));
    // Pan -10 shows the camera only moved left; the refused click sent nothing.
    EXPECT_EQ(cameraState(camera("C002")).at("pan"), "-10");
}

TEST_F(CameraPanel, WithoutTheRightToSteerACommandFailsAndTheNextOneGoesThrough) {
    frmLive* screen = open(kTypeTwo);
    // Changed after open, so the panel is shown but the command is refused with a critical box and
    // nothing is sent.
    gKengen = 3;
    click(screen, "cmdUp");
    EXPECT_EQ(script.texts(), QStringList({kControlFailed}));
    EXPECT_EQ(script.boxes.value(0).icon, dialogs::Icon::Critical);
    EXPECT_TRUE(sent().isEmpty());

    // Restoring the right lets the next command through without another box.
    gKengen = 0;
    click(screen, "cmdDown");
    EXPECT_EQ(sent(), QStringList({"C002/nphControlCamera?Direction=TiltDown"}));
    EXPECT_EQ(script.boxes.size(), 1);
}

TEST_F(CameraPanel, TheRightToSteerDecidesWhetherThePanelShows) {
    gKengen = 3;
    EXPECT_TRUE(control<QFrame>(open(kTypeTwo), "picCamCntl")->isHidden());
    // The screen is rebuilt so the second open reads the new gKengen.
    form.reset();
    gKengen = 0;
    EXPECT_FALSE(control<QFrame>(open(kTypeTwo), "picCamCntl")->isHidden());
}

// --- Presets -------------------------------------------------------------------------------

bool showsPicture(const QPushButton* button, const QPushButton* holder) {
    // Equal icon cache keys mean the button shows the same picture as the hidden holder (its Off
    // or On look).
    return button->icon().cacheKey() == holder->icon().cacheKey();
}

TEST_F(CameraPanel, APresetNameGoesToTheCameraTheServiceAndEveryCopy) {
    // The ampersand and the space check that PRENM is percent-encoded.
    const QString name = QStringLiteral("レジ前 A&B");
    frmLive* screen = open(kTypeTwo);
    auto* presets = control<QComboBox>(screen, "cmbPreGo");
    // Index 0 is the prompt; index n is preset slot n.
    EXPECT_EQ(presets->count(), 9);
    EXPECT_EQ(presets->currentIndex(), -1);
    EXPECT_EQ(presets->itemText(0), "選択してください");
    EXPECT_EQ(presets->itemText(3), "③");
    auto* button = control<QPushButton>(screen, "cmdPreSet_3");
    EXPECT_TRUE(showsPicture(button, control<QPushButton>(screen, "cmdPreSetOff_3")));

    enterName(screen, name);
    click(screen, "cmdPreSet_3");

    // First the camera's type-2 form, then the web server's registration with the name encoded.
    EXPECT_EQ(sent(), QStringList({"C002/Set?Func=PresetName&Kind=3&Data=5965",
                                   "/main/preupdnew.php?CID=VQR1000000001&USERID=100002&CAMID="
                                   "C002&PRENO=3&PRENM=" +
                                       QString::fromLatin1(QUrl::toPercentEncoding(name))}));
    EXPECT_EQ(script.texts(), QStringList({kStored}));
    EXPECT_EQ(script.boxes.value(0).icon, dialogs::Icon::Information);
    // On success the slot's entry gains the name, the field is emptied and the button turns to its
    // On picture.
    EXPECT_EQ(presets->itemText(3), "③" + name);
    EXPECT_TRUE(control<QLineEdit>(screen, "txtPreNm")->text().isEmpty());
    EXPECT_TRUE(showsPicture(button, control<QPushButton>(screen, "cmdPreSetOn_3")));

    // C002 sits on pages 0 and 2, so two gSelTable rows and every gStores entry must hold the
    // name.
    const auto namesInMemory = [&] {
        int rows = 0;
        for (const SelEntry& row : gSelTable) {
            if (row.SELCAMID == "C002") {
                EXPECT_EQ(row.Presets[3].PRENM, name) << "page " << row.SELPAGE;
                ++rows;
            }
        }
        EXPECT_EQ(rows, 2);
        for (const StoreEntry& store : gStores) {
            for (const CameraEntry& entry : store.Cams) {
                if (entry.USERCAMID == "C002") {
                    EXPECT_EQ(entry.Presets[3].PRENM, name);
                }
            }
        }
    };
    namesInMemory();
    form.reset();
    // The same checks after closing and logging in as 100001 show the name lasted beyond this
    // screen.
    ASSERT_TRUE(testsupport::logInAs(QStringLiteral("100001"), QStringLiteral("1234")));
    namesInMemory();
}

struct CameraTypeCase {
    const char* name;
    qint16 position;
    // Written into SELCAMTYPE after the load, so only the store path changes, not which camera is
    // shown.
    QString type; // replaces the camera's type after the load, unless null
    QString expected;
    // Whether the first box is the error report of the camera's refusal.
    bool reported;
    int boxes;
};

// Only the exact type "2" selects the Set form; "2x" falls back to nphPresetNameCheck, which the
// type-2 demo camera refuses.
TEST_F(CameraPanel, TheCameraTypeChoosesHowThePresetIsStored) {
    const CameraTypeCase cases[] = {
        {"type 1", kTypeOne, {}, "C005/nphPresetNameCheck?PresetName=5965&Data=3", false, 1},
        {"no type", kNoType, {}, "C003/nphPresetNameCheck?PresetName=5965&Data=3", false, 1},
        {"type not a number", kTypeTwo, "2x", "C002/nphPresetNameCheck?PresetName=5965&Data=3",
         true, 3},
        {"type 2", kTypeTwo, "2", "C002/Set?Func=PresetName&Kind=3&Data=5965", false, 1},
    };
    for (const CameraTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        frmLive* screen = open(c.position);
        // Read before the type is replaced; the service request must still name this camera.
        const QString cameraId = gSelTable[FindCurrentCamera()].SELCAMID;
        if (!c.type.isNull()) {
            gSelTable[FindCurrentCamera()].SELCAMTYPE = c.type;
        }
        // The script is shared by all cases, so each case counts its own boxes.
        script.boxes.clear();
        enterName(screen, QStringLiteral("棚"));
        click(screen, "cmdPreSet_3");

        const QStringList requests = sent();
        // Two requests even when the camera refused: the service registration is still sent.
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[0], c.expected);
        EXPECT_TRUE(requests[1].contains("CAMID=" + cameraId + "&PRENO=3&"))
            << requests[1].toStdString();
        const QStringList boxes = script.texts();
        // Every case ends with the stored message, including the refused one.
        EXPECT_EQ(boxes.last(), kStored);
        // A type-2 camera refuses the other form (HTTP 400, reported as a failed transfer).
        EXPECT_EQ(boxes.size(), c.boxes);
        if (c.reported) {
            EXPECT_TRUE(boxes[0].startsWith("Kanshiro Monitaring:エラー発生\r\n13 "))
                << boxes[0].toStdString();
        }
        form.reset();
    }
}

TEST_F(CameraPanel, AFaultyPresetNameSendsNothing) {
    // Spaces only, eleven full-width characters (over the ten allowed), and a semicolon.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("   "), QStringLiteral("登録するプリセット名称を入力してください。")},
        {QStringLiteral("１２３４５６７８９０１"),
         QStringLiteral("名称は10文字以内にしてください。")},
        {QStringLiteral("ab;c"), QStringLiteral("名称に;が含まれています。")},
    };
    frmLive* screen = open(kTypeTwo);
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name.toStdString());
        script.boxes.clear();
        enterName(screen, name);
        click(screen, "cmdPreSet_1");
        EXPECT_EQ(script.texts(), QStringList({message}));
        EXPECT_EQ(script.boxes.value(0).icon, dialogs::Icon::Critical);
        EXPECT_TRUE(sent().isEmpty());
    }
    // After all refusals slot 1 keeps its bare number.
    EXPECT_EQ(control<QComboBox>(screen, "cmbPreGo")->itemText(1), "①");
}

TEST_F(CameraPanel, ARefusedNameIsReportedAndMemoryKeepsTheOldName) {
    frmLive* screen = open(kTypeTwo);
    testsupport::DemoFault refusal;
    // A body starting with NO is a refusal; the screen shows the text after NO, then its own
    // failure message.
    refusal.body = "NO登録できません";
    demo->setFault(QStringLiteral("/main/preupdnew.php"), refusal);
    enterName(screen, QStringLiteral("棚"));
    click(screen, "cmdPreSet_2");
    EXPECT_EQ(script.texts(), QStringList({"登録できません", "プリセット登録失敗！"}));
    EXPECT_EQ(control<QComboBox>(screen, "cmbPreGo")->itemText(2), "②");
    // Memory keeps slot 2 empty, as the combo does.
    EXPECT_TRUE(gSelTable[FindCurrentCamera()].Presets[2].PRENM.isEmpty());
    // Nothing was registered: the slot keeps its free look.
    EXPECT_TRUE(showsPicture(screen->cmdPreSet[2], screen->cmdPreSetOff[2]));
}

TEST_F(CameraPanel, TheMoveSendsThePresetNumberTheCameraKnows) {
    frmLive* screen = open(kPresetsDiffer);
    auto* presets = control<QComboBox>(screen, "cmbPreGo");
    // C004's slot 2 is seeded with a name, which TearDown leaves in place.
    EXPECT_EQ(presets->itemText(2), "②看板");
    EXPECT_TRUE(showsPicture(control<QPushButton>(screen, "cmdPreSet_2"),
                             control<QPushButton>(screen, "cmdPreSetOn_2")));

    // With no selection (-1) and with the prompt (0) alike, a None-icon hint appears and nothing
    // is sent.
    click(screen, "cmdPreGo");
    EXPECT_EQ(script.texts(), QStringList({"移動するプリセットを登録してください。"}));
    EXPECT_EQ(script.boxes.value(0).icon, dialogs::Icon::None);
    presets->setCurrentIndex(0);
    click(screen, "cmdPreGo");
    EXPECT_EQ(script.boxes.size(), 2);
    EXPECT_TRUE(sent().isEmpty());

    presets->setCurrentIndex(2);
    click(screen, "cmdPreGo");
    presets->setCurrentIndex(7); // a free slot: the camera knows no number for it
    click(screen, "cmdPreGo");
    // Slot 2 goes out as Data=3; free slot 7 goes out with an empty Data.
    EXPECT_EQ(sent(),
              QStringList({"C004/nphControlCamera?Direction=Preset&PresetOperation=Move&Data=3",
                           "C004/nphControlCamera?Direction=Preset&PresetOperation=Move&Data="}));
    EXPECT_EQ(cameraState(camera("C004")).at("preset"), "3");
    // The demo camera refuses a move without a number (HTTP 400); that failed transfer is
    // reported as any other.
    ASSERT_EQ(script.boxes.size(), 3);
    EXPECT_TRUE(script.boxes[2].text.startsWith("エラー発生\r\n400 "));
}

// --- Keys ----------------------------------------------------------------------------------

TEST_F(CameraPanel, KeysSendTheButtonsCommands) {
    // Ctrl+2 moves to slot 2, which the camera knows as 3.
    const std::pair<QKeyCombination, const char*> cases[] = {
        {Qt::Key_Up, "Direction=TiltUp"},
        {Qt::Key_Down, "Direction=TiltDown"},
        {Qt::Key_Left, "Direction=PanLeft"},
        {Qt::Key_Right, "Direction=PanRight"},
        {Qt::Key_PageUp, "Direction=ZoomTele"},
        {Qt::Key_PageDown, "Direction=ZoomWide"},
        {Qt::Key_Home, "Direction=HomePosition"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_2),
         "Direction=Preset&PresetOperation=Move&Data=3"},
    };
    frmLive* screen = open(kPresetsDiffer);
    for (const auto& [key, query] : cases) {
        SCOPED_TRACE(query);
        demo->clearRequests();
        QTest::keyClick(screen, key.key(), key.keyboardModifiers());
        EXPECT_EQ(sent(),
                  QStringList({QStringLiteral("C004/nphControlCamera?") + QLatin1String(query)}));
    }
    // A free preset has nothing to move to.
    demo->clearRequests();
    // Unlike cmdPreGo on slot 7, the key sends nothing and shows no box.
    QTest::keyClick(screen, Qt::Key_7, Qt::ControlModifier);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(script.boxes.isEmpty());
    // The tooltips are the buttons' own hints; the keys are listed on the screen instead.
    EXPECT_EQ(control<QWidget>(screen, "cmdZoomIn")->toolTip(), "ズームイン！");
    EXPECT_EQ(control<QWidget>(screen, "cmdUp")->toolTip(), "");
    EXPECT_EQ(control<QWidget>(screen, "cmdPreGo")->toolTip(), "プリセットへ移動します。");
    EXPECT_TRUE(control<QLabel>(screen, "lblKeys")->text().contains("Ctrl+1～8"));
}

// A key held down repeats while its command waits: the repeats are dropped silently instead of
// each answering with the busy message.
TEST_F(CameraPanel, AKeyRepeatedDuringItsCommandIsDropped) {
    frmLive* screen = open(kTypeTwo);
    // Both repeats arrive while PanRight is pending; unlike a second click, they give no busy box.
    testsupport::duringNextRequest(screen, [screen] {
        QTest::keyClick(screen, Qt::Key_Right);
        QTest::keyClick(screen, Qt::Key_Right);
    });
    QTest::keyClick(screen, Qt::Key_Right);
    EXPECT_EQ(sent(), QStringList({"C002/nphControlCamera?Direction=PanRight"}));
    EXPECT_TRUE(script.boxes.isEmpty());
}

// The arrow keys move the preset list when it has the focus; the camera is not steered.
TEST_F(CameraPanel, ArrowKeysMoveThePresetListWhenItHasTheFocus) {
    frmLive* screen = open(kPresetsDiffer);
    auto* presets = control<QComboBox>(screen, "cmbPreGo");
    presets->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), presets);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(presets, key);
    }
    EXPECT_EQ(presets->currentIndex(), 1); // from none: 0, 1, 2, then back to 1
    // Moving the list sent no camera command.
    EXPECT_TRUE(sent().isEmpty());
}

// A user without camera control sees no panel control, not even the picture quality buttons
// below its frame, and the keys steer nothing: the arrows go to the other controls.
TEST_F(CameraPanel, AGuestHasNoPanelAndItsKeysSendNothing) {
    ASSERT_TRUE(testsupport::logInAs(QStringLiteral("100003"), QStringLiteral("0000")));
    // User 100003 logs in with gKengen 3, the value that hides the panel.
    ASSERT_EQ(gKengen, 3);
    frmLive* screen = open(kTypeTwo);
    for (QWidget* control : screen->findChildren<QWidget*>()) {
        // Any direct child lying inside the panel's frame must be hidden, whatever its name.
        if (control->parentWidget() == screen &&
            screen->picCamCntl->geometry().contains(control->geometry())) {
            EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
        }
    }
    for (const char* quality : {"cmdMotion", "cmdStandard", "cmdClarity"}) {
        EXPECT_TRUE(control<QWidget>(screen, quality)->isHidden()) << quality;
    }
    auto* slow = control<QRadioButton>(screen, "optFC_0");
    slow->setChecked(true);
    slow->setFocus();
    // Down on the focused radio checks the next one: the arrow goes to the radio group, not the
    // camera.
    QTest::keyClick(slow, Qt::Key_Down);
    EXPECT_TRUE(control<QRadioButton>(screen, "optFC_1")->isChecked());
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Up), QKeyCombination(Qt::Key_Home),
          QKeyCombination(Qt::Key_PageUp), QKeyCombination(Qt::ControlModifier, Qt::Key_2)}) {
        // Sent to the screen itself, these keys still produce no request and no box.
        QTest::keyClick(screen, key.key(), key.keyboardModifiers());
    }
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(script.boxes.isEmpty());
}

TEST_F(CameraPanel, KeysTypedIntoThePresetNameSendNothing) {
    frmLive* screen = open(kTypeTwo);
    // Typing leaves the focus in the field, which the key loop relies on.
    typeInto(screen, "txtPreNm", QStringLiteral("ab"));
    auto* field = control<QLineEdit>(screen, "txtPreNm");
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Home puts the cursor at the start, so "c" lands before "ab", giving "cab"; Ctrl+1 inserts
    // nothing and moves no preset.
    for (const Qt::Key key :
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home}) {
        QTest::keyClick(field, key);
    }
    QTest::keyClick(field, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("c"));
    EXPECT_EQ(field->text(), "cab");
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
