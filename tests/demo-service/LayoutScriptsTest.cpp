/*
 * Tests the scripts that take over an uploaded camera layout and rename cameras, against a
 * DemoService started with --no-ftp. SetUp logs in user 100001 of the demo company. Each test then
 * either writes a layout file into the data directory and calls selectupd.php, or calls
 * camnmupdnew.php. Results are checked three ways: the Shift_JIS reply, the rows read back by SQL,
 * and the login document fetched after a fresh login.
 */
#include "DemoHttp.h"
#include "DemoService.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <gtest/gtest.h>

using namespace demohttp;
using testsupport::DemoService;

namespace {

const QString demoCid = "VQR1000000001";

// A layout file as the client writes it: Shift_JIS, CR LF, one block per placed camera.
QByteArray layoutFile(const QStringList& blocks) {
    QStringList lines = {R"(<?xml version="1.0" encoding="Shift_JIS"?>)",
                         "<INETINF2>",
                         "<BASE>",
                         "<COMPANY>" + demoCid + "</COMPANY>",
                         "<USER>100001</USER>",
                         "</BASE>",
                         "<SELECTINF>"};
    // The empty last entry makes join end the text with CR LF after the closing tag. With no
    // blocks, SELECTINF is left empty.
    lines << blocks << "</SELECTINF>"
          << "</INETINF2>"
          << "";
    QStringEncoder encoder("Shift_JIS");
    return encoder.encode(lines.join("\r\n"));
}

// Fills in one SELECTTBL with fixed branch, address, port and type. The name is inserted as is, so
// any markup such as &amp; must already be escaped by the caller.
QString block(const QString& page, const QString& pos, const QString& camid,
              const QString& name = "名前") {
    return QStringList{"<SELECTTBL>",
                       "<SELPAGE>" + page + "</SELPAGE>",
                       "<SELPOS>" + pos + "</SELPOS>",
                       "<SELBID>001</SELBID>",
                       "<SELBNM>本店</SELBNM>",
                       "<SELCAMID>" + camid + "</SELCAMID>",
                       "<SELCAMNM>" + name + "</SELCAMNM>",
                       "<SELCAMURL>127.0.0.1</SELCAMURL>",
                       "<SELCAMGURL>localhost</SELCAMGURL>",
                       "<SELCAMPORT>80</SELCAMPORT>",
                       "<SELCAMTYPE>2</SELCAMTYPE>",
                       "</SELECTTBL>"}
        .join("\r\n");
}

class LayoutScripts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.isReady());
        ASSERT_EQ(get(service, loginTarget(demoCid, "100001", "1234")).body, "OK");
    }

    // Puts the file where the FTP upload of 100001 lands.
    void upload(const QByteArray& bytes) const {
        // Writing the file directly replaces an upload, since FTP is off. The failure test removes
        // this same path to get the missing-file reply.
        QFile file(service.dataDir() + "/public/xml/" + demoCid + "/100001_NO2.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns the reply decoded from Shift_JIS: "OK", or "NO" followed by a reason.
    QString takeOver(const QString& password = "1234") const {
        return fromShiftJis(get(service, "/main/selectupd.php?CID=" + encoded(demoCid) +
                                             "&USERID=100001&PWD=" + encoded(password))
                                .body);
    }
    QString rename(const QString& userid, const QString& camid, const QString& name) const {
        return fromShiftJis(get(service, "/main/camnmupdnew.php?CID=" + encoded(demoCid) +
                                             "&USERID=" + encoded(userid) +
                                             "&CAMID=" + encoded(camid) + "&CAMNM=" + encoded(name))
                                .body);
    }

    // Rows come back as text triples sorted by page, then position, so comparisons do not depend
    // on the order of blocks in the file.
    QList<QStringList> layout() const {
        return service.query("SELECT page, pos, camid FROM selections WHERE cid = '" + demoCid +
                             "' AND userid = '100001' ORDER BY page, pos");
    }
    // The login document's text after a new login.
    QString loginDocument() const {
        // EXPECT is used here because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(get(service, loginTarget(demoCid, "100001", "1234")).body, "OK");
        return fromShiftJis(get(service, "/xml/" + demoCid.toStdString() + "/100001_NO1.xml").body);
    }

    DemoService service{{"--no-ftp"}};
};

TEST_F(LayoutScripts, TakesOverTheUploadedLayout) {
    // The blocks are out of order and C016 fills two positions. Both are accepted, and the escaped
    // ampersand in the name passes.
    upload(layoutFile({block("3", "0", "C002", "入口&amp;出口"), block("0", "15", "C016"),
                       block("0", "14", "C016")}));
    EXPECT_EQ(takeOver(), "OK");
    EXPECT_EQ(layout(),
              (QList<QStringList>{{"0", "14", "C016"}, {"0", "15", "C016"}, {"3", "0", "C002"}}));
    const QString document = loginDocument();
    EXPECT_EQ(document.count("<SEL>"), 3);
    EXPECT_EQ(document.count("<SELPAGE>0</SELPAGE>"), 2);
    EXPECT_EQ(document.count("<SELPAGE>3</SELPAGE>"), 1);
    EXPECT_EQ(document.count("<SELCAMID>C016</SELCAMID>"), 2);

    // An empty selection list is a valid layout. It answers OK and clears every stored row.
    upload(layoutFile({})); // every position empty
    EXPECT_EQ(takeOver(), "OK");
    EXPECT_TRUE(layout().isEmpty());
}

TEST_F(LayoutScripts, RefusesAFaultyLayoutAndKeepsTheOldOne) {
    const struct {
        const char* what;
        QByteArray file;
        QString password;
        QString reply;
    } cases[] = {
        {"wrong password", layoutFile({}), "9999",
         "NO会社ＩＤ、ユーザＩＤまたはパスワードが違います。"},
        {"no file", {}, "1234", "NOカメラ選択情報ファイルがありません。"},
        {"not XML", "<INETINF2><SELECTINF>", "1234",
         "NOカメラ選択情報ファイルの形式が正しくありません。"},
        {"no selection list", layoutFile({}).replace("SELECTINF", "SELECT"), "1234",
         "NOカメラ選択情報ファイルの形式が正しくありません。"},
        {"position 16", layoutFile({block("0", "0", "C001"), block("0", "16", "C001")}), "1234",
         "NOカメラの表示位置が正しくありません。"},
        {"page 20", layoutFile({block("20", "0", "C001")}), "1234",
         "NOカメラの表示位置が正しくありません。"},
        {"position -1", layoutFile({block("0", "-1", "C001")}), "1234",
         "NOカメラの表示位置が正しくありません。"},
        {"one position twice", layoutFile({block("1", "2", "C001"), block("1", "2", "C002")}),
         "1234", "NO同じ表示位置に複数のカメラがあります。"},
        {"unknown camera", layoutFile({block("0", "0", "C001"), block("0", "1", "C999")}), "1234",
         "NO指定されたカメラがありません。"},
    };
    // Each fixture is fresh, so before holds the demo layout of 100001. It must not be empty, or
    // an unchanged result would prove nothing.
    const auto before = layout();
    ASSERT_FALSE(before.isEmpty());
    const QString file = service.dataDir() + "/public/xml/" + demoCid + "/100001_NO2.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first means the no-file case sees nothing left over from an earlier
        // case.
        QFile::remove(file);
        if (!c.file.isEmpty()) {
            upload(c.file);
        }
        EXPECT_EQ(takeOver(c.password), c.reply);
        // Even when valid blocks come before the faulty one, no row changes, so a refused file is
        // never applied in part.
        EXPECT_EQ(layout(), before);
    }
}

TEST_F(LayoutScripts, RenamesACameraForTheWholeCompany) {
    const struct {
        QString userid;
        QString camid;
        QString name;
        QString reply;
    } cases[] = {
        {"nobody", "C001", "新入口", "NO会社ＩＤまたはユーザＩＤが違います。"},
        {"100001", "C999", "新入口", "NO指定されたカメラがありません。"},
        {"100001", "C001", "   ", "NOカメラ名称が入力されていません。"},
        {"100001", "C001", QString(26, u'名'), "NOカメラ名称は２５文字以内で入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        EXPECT_EQ(rename(c.userid, c.camid, c.name), c.reply);
    }
    EXPECT_EQ(service.query("SELECT name FROM cameras WHERE camid = 'C001'"),
              QList<QStringList>{{"入口"}});

    // 100002 renames the cameras and 100001 then sees the new names. Twenty-five characters pass
    // where twenty-six were refused.
    EXPECT_EQ(rename("100002", "C001", QString(25, u'名')), "OK");
    EXPECT_EQ(rename("100002", "C002", "レジ&精算"), "OK");
    const QString document = loginDocument(); // another user sees the names
    EXPECT_TRUE(document.contains("<USERCAMNM>" + QString(25, u'名') + "</USERCAMNM>"));
    // The raw ampersand sent with the rename comes back escaped in the XML.
    EXPECT_TRUE(document.contains("<SELCAMNM>レジ&amp;精算</SELCAMNM>"));
}

} // namespace
