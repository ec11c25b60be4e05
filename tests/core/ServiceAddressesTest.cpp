/*
 * Checks that the URL builders join the configured base addresses with script paths and
 * percent-encoded parameters in a fixed order, and that the FTP target splits an optional port off
 * the server setting. EncodeUri is tested on its own against a table of rows. The address tests
 * use a fixture that sets the three global base addresses before each test, so every expected
 * string starts from the same loopback host. The FTP test instead rewrites gServer for each row,
 * since ftpTarget takes no server argument.
 */
#include "core/ServiceAddresses.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs an input with the exact encoded text. Reserved query characters such as &, =, #,
// +, ?, / and ; become %XX escapes, so they cannot split or end a parameter. Letters, digits and
// -_.!~*'() stay literal. Non-ASCII text is encoded from its UTF-8 bytes, so 入口 yields six
// escapes, three per character.
TEST(EncodeUri, ValuesStayInsideTheirParameter) {
    const struct {
        QString text;
        const char* encoded;
    } cases[] = {
        {QString(), ""},
        {QStringLiteral("abcXYZ019"), "abcXYZ019"},
        {QStringLiteral("a b"), "a%20b"},
        {QStringLiteral("A&B=C"), "A%26B%3DC"},
        {QStringLiteral("#+?/;"), "%23%2B%3F%2F%3B"},
        {QStringLiteral("-_.!~*'()"), "-_.!~*'()"},
        {QStringLiteral("入口"), "%E5%85%A5%E5%8F%A3"},
    };
    for (const auto& c : cases) {
        // Streaming the input into the failure message names the failing row, since all rows run
        // inside one test.
        EXPECT_EQ(EncodeUri(c.text), QLatin1String(c.encoded)) << c.text.toStdString();
    }
}

class ServiceAddressesTest : public ::testing::Test {
protected:
    // Sets the global bases that each builder prepends. As the expected strings show, gServerHome
    // serves the main, snap, xml, html and rules paths, gRecHome the recording paths, and gAppDown
    // the version and download files.
    void SetUp() override {
        gServerHome = QStringLiteral("http://127.0.0.1:8080/");
        gRecHome = QStringLiteral("http://127.0.0.1:8080/recsrv/");
        gAppDown = QStringLiteral("http://127.0.0.1:8080/download/");
    }
};

// Each row compares one builder's output with a literal address, so the parameter names and their
// order are both fixed. Rows with &, =, spaces or # in their inputs show that every caller value
// is encoded. recordingFileUrl keeps / as a path separator but encodes space and #, while
// documentUrl turns / into %2F, so ../x stays inside the document name. recordingDeleteUrl leaves
// out YOUBI entirely when the weekday is empty.
TEST_F(ServiceAddressesTest, ScriptsCarryTheirParametersInOrder) {
    const struct {
        QString url;
        const char* expected;
    } cases[] = {
        {service::loginUrl("VQR1000000001", "100001", "1234"),
         "http://127.0.0.1:8080/main/LoginChkNew1.php?CID=VQR1000000001&USERID=100001&PWD=1234"},
        {service::loginUrl("VQR1&X=1", "a b", "p=w"),
         "http://127.0.0.1:8080/main/LoginChkNew1.php?CID=VQR1%26X%3D1&USERID=a%20b&PWD=p%3Dw"},
        {service::passwordChangeUrl({"VQR1", "u", "old", "n1", "n2"}),
         "http://127.0.0.1:8080/main/pwdupd.php?CID=VQR1&USERID=u&PWD=old&AFTPASS1=n1&AFTPASS2=n2"},
        {service::logoutUrl("VQR1", "u"),
         "http://127.0.0.1:8080/main/LogOut.php?CID=VQR1&USERID=u"},
        {service::cameraNameUrl({"VQR1", "u", "C01", "入口 & 出口"}),
         "http://127.0.0.1:8080/main/camnmupdnew.php?CID=VQR1&USERID=u&CAMID=C01&CAMNM="
         "%E5%85%A5%E5%8F%A3%20%26%20%E5%87%BA%E5%8F%A3"},
        {service::selectionUpdateUrl("VQR1", "u", "p"),
         "http://127.0.0.1:8080/main/selectupd.php?CID=VQR1&USERID=u&PWD=p"},
        {service::presetNameUrl({"VQR1", "u", "C01", "3", "棚 #2"}),
         "http://127.0.0.1:8080/main/preupdnew.php?CID=VQR1&USERID=u&CAMID=C01&PRENO=3&PRENM="
         "%E6%A3%9A%20%232"},
        {service::timerScheduleListUrl("VQR1", "u", "C01"),
         "http://127.0.0.1:8080/main/temprecschesel.php?CID=VQR1&USERID=u&CAMID=C01"},
        {service::timerScheduleUpdateUrl({.cid = "VQR1",
                                          .userId = "u",
                                          .flag = "A",
                                          .camId = "C01",
                                          .from = "202612121500",
                                          .to = "202612121800",
                                          .quality = "1",
                                          .size = "2",
                                          .frameCount = "5"}),
         "http://127.0.0.1:8080/main/temprecscheupd.php?CID=VQR1&USERID=u&FLG=A&CAMID=C01&"
         "FROM=202612121500&TO=202612121800&QUALITY=1&SIZE=2&FRCNT=5"},
        {service::weekdayScheduleListUrl("VQR1", "u", "C01"),
         "http://127.0.0.1:8080/main/youbirecschesel.php?CID=VQR1&USERID=u&CAMID=C01"},
        {service::weekdayScheduleUpdateUrl({.cid = "VQR1",
                                            .userId = "u",
                                            .flag = "D",
                                            .camId = "C01",
                                            .weekday = "3",
                                            .from = "0900",
                                            .to = "1700",
                                            .quality = "1",
                                            .size = "2",
                                            .frameCount = "5"}),
         "http://127.0.0.1:8080/main/youbirecscheupd.php?CID=VQR1&USERID=u&FLG=D&CAMID=C01&"
         "YOUBI=3&FROM=0900&TO=1700&QUALITY=1&SIZE=2&FRCNT=5"},
        {service::recordingFilesUrl({"VQR1", "u", "C01", "f", "t", "2", "3"}),
         "http://127.0.0.1:8080/main/recget.php?CID=VQR1&USERID=u&CAMID=C01&FRTIME=f&TOTIME=t&"
         "MODE=2&YOUBI=3"},
        {service::storageUrl("VQR1", "u"),
         "http://127.0.0.1:8080/main/reczan.php?CID=VQR1&USERID=u"},
        {service::snapshotUrl("C01"), "http://127.0.0.1:8080/main/snapget.php?CAMID=C01"},
        {service::userListUrl("VQR1", "u"),
         "http://127.0.0.1:8080/main/usersel.php?CID=VQR1&USERID=u"},
        {service::userUpdateUrl({"VQR1", "u", "old", "new", "pw", "山田 太郎"}),
         "http://127.0.0.1:8080/main/userupd.php?CID=VQR1&USERID=u&UIDB=old&UIDA=new&UPW=pw&"
         "UNM=%E5%B1%B1%E7%94%B0%20%E5%A4%AA%E9%83%8E"},
        {service::snapshotPictureUrl("C01_202612121500.jpg"),
         "http://127.0.0.1:8080/snap/C01_202612121500.jpg"},
        {service::recordingFileUrl("C01/20261212/202612121500.avi"),
         "http://127.0.0.1:8080/recsrv/rec/C01/20261212/202612121500.avi"},
        {service::recordingFileUrl("C01/a b#1.jpg"),
         "http://127.0.0.1:8080/recsrv/rec/C01/a%20b%231.jpg"},
        {service::recordingDeleteUrl({"VQR1", "u", "C01", "f", "t", "1", {}}),
         "http://127.0.0.1:8080/recsrv/rec/recdel.php?CID=VQR1&USERID=u&CAMID=C01&FRTIME=f&"
         "TOTIME=t&MODE=1"},
        {service::recordingDeleteUrl({"VQR1", "u", "C01", "f", "t", "2", "3"}),
         "http://127.0.0.1:8080/recsrv/rec/recdel.php?CID=VQR1&USERID=u&CAMID=C01&FRTIME=f&"
         "TOTIME=t&MODE=2&YOUBI=3"},
        {service::documentUrl("VQR1", "u", "NO1"), "http://127.0.0.1:8080/xml/VQR1/u_NO1.xml"},
        {service::documentUrl("VQR1", "../x", "NO1"),
         "http://127.0.0.1:8080/xml/VQR1/..%2Fx_NO1.xml"},
        {service::livePageUrl("C01", 1, "L"), "http://127.0.0.1:8080/html/C01/1L.html"},
        {service::soundPageUrl("C01", "G"), "http://127.0.0.1:8080/html/C01/SOUNDG.html"},
        {service::termsOfUseUrl(), "http://127.0.0.1:8080/rules.pdf"},
        {service::versionFileUrl(), "http://127.0.0.1:8080/download/ver.bin"},
        {service::downloadPageUrl(), "http://127.0.0.1:8080/download/index.html"},
    };
    // QLatin1String is enough here because every expected address is pure ASCII once encoded.
    for (const auto& c : cases) {
        EXPECT_EQ(c.url, QLatin1String(c.expected));
    }
}

// ftpTarget splits host and port from gServer. A trailing :2121 becomes port 2121. With :0 or :x
// the whole text is kept as the host and port 21 is used. The folder is always /xml/ followed by
// the given id, whatever the server.
TEST_F(ServiceAddressesTest, FtpTargetTakesAnOptionalPort) {
    const struct {
        const char* server;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", 21},
        {"127.0.0.1:2121", "127.0.0.1", 2121},
        {"localhost:0", "localhost:0", 21},
        {"localhost:x", "localhost:x", 21},
    };
    for (const auto& c : cases) {
        // The row overwrites the global before the call, because ftpTarget reads the server from
        // gServer.
        gServer = QString::fromLatin1(c.server);
        const auto target = service::ftpTarget("VQR1");
        EXPECT_EQ(target.host, QLatin1String(c.host)) << c.server;
        EXPECT_EQ(target.port, c.port) << c.server;
        EXPECT_EQ(target.folder, "/xml/VQR1");
    }
}

} // namespace
