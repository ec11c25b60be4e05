#include "core/RequestChannel.h"
#include "DemoServiceSuite.h"
#include "core/Settings.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"

#include <QFile>
#include <QObject>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::DemoFault;
using testsupport::DemoService;

const QString kProbe = QStringLiteral("/main/probe.php");

QString refusedUrl() {
    return testsupport::refusedBaseUrl() + QStringLiteral("main/probe.php?A=1");
}

class RequestChannelTest : public testsupport::DemoServiceSuite {
protected:
    QString probeUrl() const { return demo->baseUrl() + QStringLiteral("main/probe.php?A=1"); }
    void reply(const QByteArray& body, bool raw = false, int delayMs = 0) {
        DemoFault fault;
        fault.body = body;
        fault.delayMs = delayMs;
        fault.raw = raw;
        demo->setFault(kProbe, fault);
    }

    HttpTransfer inet;
    dialogs::Script script;
};

TEST_F(RequestChannelTest, ReplyRule) {
    const struct {
        QString body;
        bool success;
        QString shown; // the refusal box's text
    } cases[] = {
        {"OK", true, {}},
        {"xxOKyy", true, {}},
        {"NOK", false, "K"},           // begins with NO: a refusal
        {"NO在庫OK", false, "在庫OK"}, // a reason containing OK stays a refusal
        {"ok", false, "k"},            // only capital OK counts
        {"ERR", false, "RR"},          // no NO: from the second character on
        {"  NOパスワードが違います。  ", false, "パスワードが違います。"}, // blanks around go
        {"NO受付終了\r\n", false, "受付終了\r\n"}, // line breaks are the server's text
        {"\r\n\tNO在庫OK", false, "在庫OK"},       // any white space before NO, and still a refusal
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        reply(c.body.toUtf8());
        script.boxes.clear();
        QString raw = QStringLiteral("unchanged");
        EXPECT_EQ(SendRequestReply(inet, probeUrl(), raw), c.success);
        EXPECT_FALSE(gBusy);
        EXPECT_EQ(raw, c.body);
        if (c.success) {
            EXPECT_TRUE(script.boxes.isEmpty());
            continue;
        }
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_EQ(script.boxes[0].text, c.shown);
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::OkCancel);
        EXPECT_EQ(script.boxes[0].title, "Kanshiro");
    }
}

TEST_F(RequestChannelTest, TransferFailuresAreReportedThenRefused) {
    DemoFault cut;
    cut.cut = true;
    demo->setFault(kProbe, cut);
    DemoFault missing;
    missing.status = 500;
    demo->setFault(QStringLiteral("/main/broken.php"), missing);
    const QString urls[] = {refusedUrl(), probeUrl(),
                            demo->baseUrl() + QStringLiteral("main/broken.php?A=1")};
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        script.boxes.clear();
        QString raw = QStringLiteral("unchanged");
        EXPECT_FALSE(SendRequestReply(inet, url, raw));
        EXPECT_FALSE(gBusy);
        EXPECT_EQ(raw, "unchanged");
        ASSERT_EQ(script.boxes.size(), 2);
        EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n"));
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(script.boxes[1].text, "");
        EXPECT_EQ(script.boxes[1].buttons, dialogs::Buttons::OkCancel);
    }
}

TEST_F(RequestChannelTest, AHungServerEndsInATimeOutAndBusyIsSetOnlyMeanwhile) {
    HttpTransfer::setTimeouts(2000, 300);
    DemoFault slow;
    slow.body = "OK";
    slow.delayMs = 3000;
    demo->setFault(kProbe, slow);
    bool busyWhileWaiting = false;
    QTimer::singleShot(100, &inet, [&] { busyWhileWaiting = gBusy; });
    EXPECT_FALSE(SendRequest(inet, probeUrl()));
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_FALSE(gBusy);
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n"));
}

// A request made inside another command's busy time leaves the flag set for the rest of it.
TEST_F(RequestChannelTest, BusyStaysSetUntilTheOutermostRequestEnds) {
    reply("OK");
    {
        const QScopedValueRollback command(gBusy, true);
        EXPECT_TRUE(SendRequest(inet, probeUrl()));
        EXPECT_TRUE(gBusy);
        EXPECT_EQ(FetchText(inet, probeUrl()), "OK");
        EXPECT_TRUE(gBusy);
    }
    EXPECT_FALSE(gBusy);
}

// One component does one transfer at a time: a request started on it while another waits is
// refused, and the one waiting still gets its own reply.
TEST_F(RequestChannelTest, ASecondRequestOnAComponentInUseIsRefused) {
    reply("OK first", false, 300);
    bool secondDone = false;
    QTimer::singleShot(50, &inet, [&] {
        EXPECT_FALSE(SendRequest(inet, demo->baseUrl() + QStringLiteral("main/other.php")));
        secondDone = true;
    });
    QString first;
    EXPECT_TRUE(SendRequestReply(inet, probeUrl(), first));
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(first, "OK first");
    ASSERT_EQ(script.boxes.size(), 2); // the refusal as a transfer error, then the empty reply
    EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n12019 "))
        << script.boxes[0].text.toStdString();
    for (const testsupport::DemoRequest& request : demo->requests()) {
        EXPECT_NE(request.path, "/main/other.php");
    }
    EXPECT_FALSE(gBusy);
}

// A wait whose component is destroyed ends there, without waiting for the reply.
TEST_F(RequestChannelTest, AWaitEndsWhenItsComponentIsDestroyed) {
    reply("OK", false, 20000);
    auto* doomed = new HttpTransfer;
    bool replyTime = false;
    QTimer::singleShot(100, &inet, [doomed] { delete doomed; });
    QTimer::singleShot(10000, &inet, [&] { replyTime = true; });
    EXPECT_FALSE(doomed->get(probeUrl(), kReplyLimit));
    EXPECT_FALSE(replyTime);
}

// A server that keeps sending a byte now and then never stalls; the overall deadline ends it.
TEST_F(RequestChannelTest, ADrippingReplyEndsAtTheOverallDeadline) {
    HttpTransfer::setTimeouts(2000, 1000, 1500);
    DemoFault drip;
    drip.body = "OK" + QByteArray(200, ' '); // 20 s at one byte per 100 ms
    drip.dripMs = 100;
    demo->setFault(kProbe, drip);
    EXPECT_FALSE(SendRequest(inet, probeUrl()));
    EXPECT_FALSE(gBusy);
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n12002 "))
        << script.boxes[0].text.toStdString();
    EXPECT_EQ(script.boxes[1].text, "");
}

// Each kind of fetch takes a body up to its cap; past it the transfer fails as any other does,
// whether the length was announced (a file of the download area) or the body never ends.
TEST_F(RequestChannelTest, BodiesPastTheirCapEndTheTransfer) {
    const QString file = demo->baseUrl() + QStringLiteral("download/ver.bin");
    DemoFault endless;
    endless.body = "x";
    endless.raw = true; // sent as it is: a text body would be compressed on the way
    endless.endless = true;
    demo->setFault(kProbe, endless);
    const qint64 caps[] = {kVersionFileLimit, kReplyLimit, kPictureLimit, kDocumentLimit};
    for (const qint64 cap : caps) {
        const struct {
            const char* name;
            qint64 size; // of the file; 0: the endless body
            bool accepted;
        } cases[] = {
            {"at the cap", cap, true}, {"one more", cap + 1, false}, {"endless", 0, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("cap %1, %2").arg(cap).arg(c.name).toStdString());
            if (c.size > 0) {
                demo->setVersionText(QByteArray(c.size, 'x'));
            }
            ASSERT_EQ(FetchBytes(inet, c.size > 0 ? file : probeUrl(), cap), c.accepted);
            EXPECT_FALSE(gBusy);
            if (c.accepted) {
                EXPECT_EQ(inet.body().size(), cap);
                continue;
            }
            EXPECT_TRUE(inet.body().isEmpty());
            ASSERT_TRUE(inet.error());
            EXPECT_EQ(inet.error()->number, 12017);
            EXPECT_TRUE(inet.error()->description.contains(QString::number(cap)));
        }
    }
    EXPECT_TRUE(script.boxes.isEmpty()); // FetchBytes leaves the telling to its callers
}

TEST_F(RequestChannelTest, EachProcedureAppliesTheCapOfItsKind) {
    DemoFault endless;
    endless.body = "NO";
    endless.raw = true;
    endless.endless = true;
    demo->setFault(kProbe, endless);
    EXPECT_FALSE(SendRequest(inet, probeUrl()));
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n12017 "));
    EXPECT_EQ(script.boxes[1].text, "");

    script.boxes.clear();
    demo->setVersionText(QByteArray(kReplyLimit + 1, 'V'));
    const QString file = demo->baseUrl() + QStringLiteral("download/ver.bin");
    EXPECT_EQ(FetchText(inet, file), "");
    EXPECT_EQ(FetchText(inet, file, kReplyLimit + 1).size(), kReplyLimit + 1);
    EXPECT_EQ(script.boxes.size(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath("snap.jpg");
    endless.body = "\xff";
    demo->setFault(kProbe, endless);
    EXPECT_FALSE(DownloadJpeg(inet, probeUrl(), path));
    EXPECT_EQ(inet.error()->number, 12017);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(script.boxes.size(), 1); // downloads still report nothing
    EXPECT_FALSE(gBusy);
}

TEST_F(RequestChannelTest, FetchProceduresHandBackTheRawBody) {
    reply("V126\r\n");
    EXPECT_EQ(FetchText(inet, probeUrl()), "V126\r\n");
    QString body;
    EXPECT_TRUE(FetchReply(inet, probeUrl(), body));
    EXPECT_EQ(body, "V126\r\n");
    EXPECT_TRUE(script.boxes.isEmpty());

    EXPECT_EQ(FetchText(inet, refusedUrl()), "");
    EXPECT_TRUE(FetchReply(inet, refusedUrl(), body));
    EXPECT_EQ(body, "");
    EXPECT_EQ(script.boxes.size(), 2); // each failure reported once, nothing else shown
    EXPECT_FALSE(gBusy);
}

TEST_F(RequestChannelTest, DownloadJpegKeepsOnlyPictures) {
    QTemporaryDir dir;
    const QString path = dir.filePath("snap.jpg");
    const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(300, '\0');
    reply(jpeg, true);
    EXPECT_TRUE(DownloadJpeg(inet, probeUrl(), path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), jpeg);
    saved.close();

    for (const QByteArray& body : {QByteArray("<html>error</html>"), QByteArray()}) {
        reply(body, true);
        EXPECT_FALSE(DownloadJpeg(inet, probeUrl(), path));
        EXPECT_FALSE(QFile::exists(path)) << "the old picture must be gone";
    }
    EXPECT_FALSE(DownloadJpeg(inet, refusedUrl(), path));
    EXPECT_TRUE(script.boxes.isEmpty()); // downloads report nothing
    EXPECT_FALSE(gBusy);
}

TEST_F(RequestChannelTest, TheBusyRuleShowsTheBusyMessage) {
    gBusy = true;
    EXPECT_TRUE(RefuseWhileBusy());
    gBusy = false;
    EXPECT_FALSE(RefuseWhileBusy());
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.boxes[0].text, "ただいま通信中です。\r\nしばらくたってから再度処理ください。");
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Information);
}

TEST_F(RequestChannelTest, ErrorReportersNameTheFormAndTheFailure) {
    QObject form; // the caption is read as the form's windowTitle property
    form.setProperty("windowTitle", QStringLiteral("Kanshiroログイン"));
    ReportFormError(&form, {53, QStringLiteral("ファイルが見つかりません。")});
    ReportError({7, QStringLiteral("メモリ不足")});
    EXPECT_EQ(script.texts(),
              QStringList({"Kanshiroログイン:エラー発生\r\n53 ファイルが見つかりません。",
                           "エラー発生\r\n7 メモリ不足"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(script.boxes[1].title, "Kanshiro");
}

} // namespace
