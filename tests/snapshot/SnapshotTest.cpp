/*
 * Tests frmSnap, the still-picture screen, against the demo service after a login as user 100002.
 * Opening the screen asks snapget.php for the camera at gSinglePos on gCurPage; a reply starting
 * with OK names a file that is then fetched under /snap/ and kept as snapshot-picture.jpg in the
 * program folder, and a reply starting with NO has the rest shown as the reason. cmdSave copies
 * the kept file to a path from the file picker, and cmdCan hides the screen and deletes the file.
 * Replies are changed through demo->setFault, and results are read from the folder, the requests
 * and script.
 */
#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "account/SessionModel.h"
#include "core/ViewState.h"
#include "live/LiveLookups.h"
#include "platform/base/Dialogs.h"
#include "snapshot/frmSnap.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::DemoFault;
using testsupport::DemoRequest;

// The box shown when the reply names no usable file or the picture cannot be used.
const QString kSnapFailed = QStringLiteral("静止画取得失敗！");
// The fixed local name the picture is always kept under.
const QString kLocalName = QStringLiteral("snapshot-picture.jpg");

// A made-up answer: text sent as the service sends text (Shift_JIS).
DemoFault answer(const QByteArray& utf8) {
    // The body is served in place of the real reply for the path given to setFault.
    DemoFault fault;
    fault.body = utf8;
    return fault;
}

class SnapshotScreen : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // An ASSERT in SetUp stops the test when the login fails.
        ASSERT_TRUE(testsupport::logInAs(QStringLiteral("100002"), QStringLiteral("5678")));
        gCurPage = 0;
        gSinglePos = 1; // C002 レジ
        // Cleared so only the screen's own requests are counted.
        demo->clearRequests();
    }

    std::unique_ptr<frmSnap> open() {
        auto screen = std::make_unique<frmSnap>();
        screen->show();
        return screen;
    }

    QStringList picturesInFolder() const {
        return QDir(folder.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    }

    // Path and query of each request the web server received.
    QStringList serviceRequests() const {
        QStringList texts;
        for (const DemoRequest& request : demo->requests()) {
            texts.append(request.path + u'?' + request.query);
        }
        return texts;
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
};

TEST_F(SnapshotScreen, ShowsTheServicesPictureAndDeletesItOnClosing) {
    auto screen = open();
    // The picture is kept under the program's own name, whatever the service called it.
    ASSERT_EQ(picturesInFolder(), QStringList({kLocalName}));
    const QStringList asked = serviceRequests();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], "/main/snapget.php?CAMID=C002");
    // For "/snap/abc.jpg?", mid(6) drops "/snap/" and chopped(1) the '?', leaving "abc.jpg".
    const QString name = asked[1].mid(6).chopped(1); // "/snap/" + name + "?"
    QFile served(demo->dataDir() + QStringLiteral("/snap/") + name);
    ASSERT_TRUE(served.open(QIODevice::ReadOnly));
    const QByteArray bytes = served.readAll();
    EXPECT_EQ(folder.read(kLocalName), bytes);
    const QImage shown = control<QLabel>(screen.get(), "pic")->pixmap().toImage();
    // Both images are converted to one format, so only the pixels are compared.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(screen->windowTitle(), "Kanshiro静止画保存");

    click(screen.get(), "cmdCan");
    EXPECT_FALSE(screen->isVisible());
    // Closing deletes the kept picture from the program folder.
    EXPECT_TRUE(picturesInFolder().isEmpty());
    EXPECT_TRUE(script.boxes.isEmpty());
}

TEST_F(SnapshotScreen, SavesACopyWhereTheUserChoosesAndNothingWhenCancelled) {
    auto screen = open();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("店.jpg"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older picture");
    old.close();

    click(screen.get(), "cmdSave"); // no choice: cancelled
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList({"店.jpg"}));
    // 16 is the length of "an older picture", so the cancelled save left the file alone.
    EXPECT_EQ(old.size(), 16);

    // The picker's next answer is this path, so the copy replaces the older file.
    script.chooseNext(target);
    click(screen.get(), "cmdSave");
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), folder.read(kLocalName));
    // The picker was asked both times with the same prompt.
    EXPECT_EQ(script.pickerPrompts,
              QStringList({"名前を付けて静止画を保存", "名前を付けて静止画を保存"}));
    EXPECT_TRUE(script.boxes.isEmpty());
}

// A reply that names a file of the program folder cannot replace or delete it: the picture is
// downloaded under the program's own name.
TEST_F(SnapshotScreen, ANameOfTheProgramFolderLeavesThatFileAlone) {
    // A settings file with known content, to prove it survives both the download and the close.
    QFile settings(folder.filePath(QStringLiteral("Inet.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[SYSTEM]\r\n");
    settings.close();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // A real 8×8 JPEG, so the picture served under the file's name passes as a picture.
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(&buffer, "JPG"));
    demo->setFault(QStringLiteral("/main/snapget.php"), answer("OKInet.ini"));
    DemoFault picture;
    picture.body = jpeg;
    picture.raw = true;
    demo->setFault(QStringLiteral("/snap/Inet.ini"), picture);
    auto screen = open();
    EXPECT_TRUE(script.boxes.isEmpty());
    // The picture lands under the local name, not under the name the reply gave.
    EXPECT_EQ(folder.read(kLocalName), jpeg);
    EXPECT_EQ(folder.read(QStringLiteral("Inet.ini")), "[SYSTEM]\r\n");
    click(screen.get(), "cmdCan");
    EXPECT_EQ(folder.read(QStringLiteral("Inet.ini")), "[SYSTEM]\r\n");
    EXPECT_TRUE(picturesInFolder().isEmpty());
}

// The save proposes the camera that was shot, also when the single view has moved on since.
TEST_F(SnapshotScreen, TheSaveProposesTheCameraShot) {
    auto screen = open();
    gSinglePos = 4; // another camera of the page
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("copy.jpg"));
    script.chooseNext(target);
    click(screen.get(), "cmdSave");
    ASSERT_EQ(script.suggestedPaths.size(), 1);
    // The proposed name is the camera name at position 1, where the shot was taken, plus ".jpg".
    EXPECT_EQ(QFileInfo(script.suggestedPaths[0]).fileName(),
              gSelTable[FindCameraAt(1)].SELCAMNM + ".jpg");
    EXPECT_EQ(QFile(target).size(), QFile(folder.filePath(kLocalName)).size());
}

TEST_F(SnapshotScreen, ARefusalShowsOnlyTheServicesReason) {
    demo->setFault(QStringLiteral("/main/snapget.php"),
                   answer(QStringLiteral("NOカメラが応答しません").toUtf8()));
    auto screen = open();
    EXPECT_EQ(script.texts(), QStringList({"カメラが応答しません"}));
    // A refusal ends after the first request; no picture is fetched.
    EXPECT_EQ(serviceRequests().size(), 1);
    EXPECT_TRUE(picturesInFolder().isEmpty());
    click(screen.get(), "cmdCan");
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(SnapshotScreen, ANameThatIsNotPlainIsRefusedAndNothingIsWritten) {
    // A name with a path part, an empty name and ".." are each refused with the failure box after
    // only one request.
    const QByteArray replies[] = {"OK../x.jpg", "OKsnap/x.jpg", "OK", "OK.."};
    for (const QByteArray& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        script.boxes.clear();
        demo->clearRequests();
        demo->setFault(QStringLiteral("/main/snapget.php"), answer(reply));
        auto screen = open();
        EXPECT_EQ(script.texts(), QStringList({kSnapFailed}));
        EXPECT_EQ(serviceRequests().size(), 1);
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("../x.jpg"))));
        click(screen.get(), "cmdCan");
    }
    // After all cases the program folder holds no file at all.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(SnapshotScreen, APictureThatIsNotJpegLeavesNoFile) {
    // The named picture is served as HTML, which gives two boxes: the failure, then the save
    // error.
    demo->setFault(QStringLiteral("/main/snapget.php"), answer("OKbad.jpg"));
    demo->setFault(QStringLiteral("/snap/bad.jpg"), answer("<html>not a picture</html>"));
    auto screen = open();
    const QStringList boxes = script.texts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], kSnapFailed);
    EXPECT_TRUE(boxes[1].startsWith("Kanshiro静止画保存:エラー発生\r\n53 "))
        << boxes[1].toStdString();
    // The picture fetch carries an empty query, hence the trailing '?'.
    EXPECT_EQ(serviceRequests(), QStringList({"/main/snapget.php?CAMID=C002", "/snap/bad.jpg?"}));
    EXPECT_TRUE(picturesInFolder().isEmpty());
    click(screen.get(), "cmdCan"); // nothing to delete
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(SnapshotScreen, WithoutACameraNothingIsSentAndNothingSaved) {
    gSinglePos = 3; // the gap of page 0
    auto screen = open();
    click(screen.get(), "cmdSave");
    // No camera sits at that position, so neither opening nor saving sends a request or opens the
    // picker.
    EXPECT_TRUE(demo->requests().isEmpty());
    EXPECT_TRUE(script.pickerPrompts.isEmpty());
    EXPECT_TRUE(script.boxes.isEmpty());
    click(screen.get(), "cmdCan");
    EXPECT_FALSE(screen->isVisible());
}

} // namespace
