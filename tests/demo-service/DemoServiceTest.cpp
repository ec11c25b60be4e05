#include "DemoService.h"
#include "DemoHttp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>
#include <signal.h>
#include <sstream>

using namespace demohttp;
using testsupport::DemoService;

namespace {

const QString demoCid = "VQR1000000001";

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The master settings file read the way the client reads it: Shift_JIS, CR LF, section SYSTEM.
QMap<QString, QString> settingsValues(const DemoService& service) {
    const QStringList lines =
        fromShiftJis(fileBytes(service.settingsFile()).toStdString()).split("\r\n");
    QMap<QString, QString> values;
    if (lines.value(0) != "[SYSTEM]") {
        return values;
    }
    for (const QString& line : lines.mid(1)) {
        if (!line.isEmpty()) {
            values.insert(line.section('=', 0, 0), line.section('=', 1));
        }
    }
    return values;
}

// An account value of the data file shipped beside the service.
QString accountValue(const QString& key) {
    const QDir serviceDir = QFileInfo(testsupport::demoServiceProgram()).dir();
    return QSettings(serviceDir.filePath("accounts.ini"), QSettings::IniFormat)
        .value("ACCOUNTS/" + key)
        .toString();
}

// Login documents anywhere below the data folder.
QStringList loginDocuments(const DemoService& service) {
    QStringList found;
    QDirIterator files(service.dataDir(), {"*_NO1.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        found.append(files.next());
    }
    return found;
}

// Live (not zombie) processes whose parent is the given process, with their command lines.
QStringList childCommands(qint64 parent) {
    QStringList commands;
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        const QString stat = QString::fromLatin1(fileBytes("/proc/" + pid + "/stat"));
        const QStringList fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent && fields[0] != "Z") {
            commands.append(QString::fromLocal8Bit(fileBytes("/proc/" + pid + "/cmdline")));
        }
    }
    return commands;
}

// --- PDF structure -----------------------------------------------------------------------

// Every entry of the cross-reference table points at its object, and the table has the
// fixed-width lines viewers seek in.
void expectCrossReferencesMatch(const std::string& pdf) {
    const size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref + 5));
    int first = -1;
    int count = 0;
    table >> first >> count;
    ASSERT_EQ(first, 0);
    ASSERT_GT(count, 3);
    const size_t entries = pdf.find('\n', xref + 5) + 1;
    EXPECT_EQ(pdf.compare(entries + 20 * count, 7, "trailer"), 0);
    for (int object = 0; object < count; ++object) {
        const std::string entry = pdf.substr(entries + 20 * object, 20);
        if (object == 0) {
            EXPECT_EQ(entry, "0000000000 65535 f \n");
            continue;
        }
        const std::string header = std::to_string(object) + " 0 obj";
        EXPECT_EQ(pdf.compare(std::stoul(entry.substr(0, 10)), header.size(), header), 0)
            << "object " << object;
    }
}

void expectStreamLengthsMatch(const std::string& pdf) {
    static const QRegularExpression stream(R"(/Length (\d+) >>\nstream\n)");
    auto matches = stream.globalMatch(QString::fromLatin1(pdf.data(), pdf.size()));
    ASSERT_TRUE(matches.hasNext());
    while (matches.hasNext()) {
        const auto match = matches.next();
        const size_t end = match.capturedEnd() + match.captured(1).toULong();
        EXPECT_EQ(pdf.compare(end, 10, "\nendstream"), 0);
    }
}

} // namespace

// --- Start, settings, download area, FTP target ------------------------------------------

TEST(DemoServiceStart, PublishesVersionDownloadPageAndTerms) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    EXPECT_TRUE(
        QRegularExpression(R"(^http://127\.0\.0\.1:\d+/$)").match(service.baseUrl()).hasMatch());

    EXPECT_EQ(get(service, "/download/ver.bin").body, "V126");
    service.setVersionText("V200\r\n");
    EXPECT_EQ(get(service, "/download/ver.bin").body, "V200\r\n");

    const Reply page = get(service, "/download/index.html");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<meta charset=\"UTF-8\">"), std::string::npos);
    EXPECT_TRUE(QString::fromStdString(page.body).contains("ダウンロード"));

    const Reply terms = get(service, "/rules.pdf");
    EXPECT_EQ(terms.contentType, "application/pdf");
    EXPECT_TRUE(terms.body.starts_with("%PDF-1."));
    EXPECT_TRUE(terms.body.ends_with("%%EOF\n"));
    expectCrossReferencesMatch(terms.body);
    expectStreamLengthsMatch(terms.body);
}

// Text goes out with gzip to a client that takes it (the server library alone would answer a Qt
// client with Brotli at its slowest setting); a part, a file that is not text and a client
// without gzip get the bytes as they are. Every client reads the same content.
TEST(DemoServiceStart, SendsTextWithGzipToClientsThatTakeIt) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    const QUrl base(service.baseUrl());
    const auto fetch = [&](const std::string& target, const httplib::Headers& headers) {
        httplib::Client client(base.host().toStdString(), base.port());
        return client.Get(target, headers);
    };
    const auto plain = [&](const std::string& target) {
        const auto reply = fetch(target, {{"Accept-Encoding", "identity"}});
        return reply ? reply->body : std::string();
    };
    const std::string page = plain("/download/index.html");
    ASSERT_GT(page.size(), 100u);
    const struct {
        const char* name;
        std::string target;
        httplib::Headers headers;
        std::string encoding;
        std::string body;
    } cases[] = {
        {"what Qt offers",
         "/download/index.html",
         {{"Accept-Encoding", "gzip, deflate, br"}},
         "gzip",
         page},
        {"gzip alone", "/download/index.html", {{"Accept-Encoding", "gzip"}}, "gzip", page},
        {"no gzip", "/download/index.html", {{"Accept-Encoding", "identity"}}, "", page},
        {"a part",
         "/download/index.html",
         {{"Accept-Encoding", "gzip, deflate, br"}, {"Range", "bytes=0-9"}},
         "",
         page.substr(0, 10)},
        {"a part past the end",
         "/download/index.html",
         {{"Accept-Encoding", "identity"}, {"Range", "bytes=0-99999"}},
         "",
         page},
        {"gzip refused",
         "/download/index.html",
         {{"Accept-Encoding", "gzip;q=0, deflate"}},
         "",
         page},
        {"not text", "/download/ver.bin", {{"Accept-Encoding", "gzip, deflate, br"}}, "", "V126"},
    };
    for (const auto& c : cases) {
        const auto reply = fetch(c.target, c.headers);
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.encoding) << c.name;
        EXPECT_EQ(reply->body, c.body) << c.name; // the client library inflates gzip
        EXPECT_EQ(reply->get_header_value_count("Content-Type"), 1u) << c.name;
    }
}

TEST(DemoServiceStart, WritesMasterSettingsPointingAtItself) {
    DemoService service;
    ASSERT_TRUE(service.isReady());
    const QByteArray bytes = fileBytes(service.settingsFile());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));

    const auto values = settingsValues(service);
    const QString home = service.baseUrl();
    EXPECT_EQ(values.value("SERVERHOME"), home);
    EXPECT_EQ(values.value("RECHOME"), home + "recsrv/");
    EXPECT_EQ(values.value("APPDOWN"), home + "download/");
    EXPECT_EQ(values.value("RECSERVER"), "127.0.0.1");
    EXPECT_EQ(values.value("SYSID"), "VQR");
    EXPECT_EQ(values.value("NAME"), "Kanshiro");
    for (const QString key : {"FTPUSER", "FTPPASS", "CAMADMINUSER", "CAMADMINPASS"}) {
        EXPECT_FALSE(accountValue(key).isEmpty()) << key.toStdString();
        EXPECT_EQ(values.value(key), accountValue(key)) << key.toStdString();
    }
    const auto server = QRegularExpression(R"(^127\.0\.0\.1:(\d+)$)").match(values.value("SERVER"));
    ASSERT_TRUE(server.hasMatch());
    EXPECT_NE(server.captured(1).toInt(), QUrl(home).port());
}

// With --tls the web server speaks https only, with a certificate its own authority signed for
// the loopback names, and the settings name that authority; its key is its owner's alone.
TEST(DemoServiceStart, OverTlsServesHttpsWithItsOwnAuthority) {
    DemoService service({"--no-ftp", "--tls"});
    ASSERT_TRUE(service.isReady());
    const QUrl home(service.baseUrl());
    EXPECT_EQ(home.scheme(), "https");
    const auto values = settingsValues(service);
    EXPECT_EQ(values.value("SERVERHOME"), service.baseUrl());
    EXPECT_EQ(values.value("RECHOME"), service.baseUrl() + "recsrv/");
    EXPECT_EQ(values.value("CAFILE"), service.authorityFile());
    EXPECT_FALSE(QFileInfo(service.dataDir() + "/tls/server-key.pem")
                     .permissions()
                     .testAnyFlags(QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                   QFileDevice::ReadOther | QFileDevice::WriteOther));

    for (const char* host : {"127.0.0.1", "localhost"}) {
        httplib::Client secure(
            QStringLiteral("https://%1:%2").arg(host).arg(home.port()).toStdString());
        secure.set_ca_cert_path(service.authorityFile().toStdString());
        const auto reply = secure.Get("/download/ver.bin");
        ASSERT_TRUE(reply) << host << ": " << httplib::to_string(reply.error());
        EXPECT_EQ(reply->body, "V126") << host;
    }
    httplib::Client untrusting(
        QStringLiteral("https://127.0.0.1:%1").arg(home.port()).toStdString());
    EXPECT_FALSE(untrusting.Get("/download/ver.bin"));
    httplib::Client plain("127.0.0.1", home.port());
    plain.set_read_timeout(5);
    EXPECT_FALSE(plain.Get("/download/ver.bin"));
    // Only the two requests that verified the certificate reached the service.
    EXPECT_EQ(service.requests().size(), 2);
}

// An upload to the FTP folder /xml/CID lands where the web server serves /xml/CID.
TEST(DemoServiceStart, FtpTargetStoresUploadsWhereXmlIsServed) {
    DemoService service;
    ASSERT_TRUE(service.isReady());
    ASSERT_EQ(get(service, loginTarget(demoCid, "100001", "1234")).body, "OK");
    const auto values = settingsValues(service);
    const QString content = "<?xml version=\"1.0\"?><SELECTINF/>";

    QProcess upload;
    upload.start("/usr/bin/python3",
                 {"-c",
                  "import ftplib, io, sys\n"
                  "ftp = ftplib.FTP()\n"
                  "ftp.connect('127.0.0.1', int(sys.argv[1]), timeout=20)\n"
                  "ftp.login(sys.argv[2], sys.argv[3])\n"
                  "ftp.storbinary('STOR /xml/' + sys.argv[4] + '/100001_NO2.xml',"
                  " io.BytesIO(sys.argv[5].encode()))\n"
                  "ftp.quit()\n",
                  values.value("SERVER").section(':', 1), values.value("FTPUSER"),
                  values.value("FTPPASS"), demoCid, content});
    ASSERT_TRUE(upload.waitForFinished(30000));
    EXPECT_EQ(upload.exitCode(), 0) << upload.readAllStandardError().toStdString();

    EXPECT_EQ(get(service, "/xml/VQR1000000001/100001_NO2.xml").body, content.toStdString());
}

TEST(DemoServiceStart, RunsFtpServerAsItsChildOnlyWhenAsked) {
    DemoService withFtp;
    DemoService withoutFtp({"--no-ftp"});
    ASSERT_TRUE(withFtp.isReady());
    ASSERT_TRUE(withoutFtp.isReady());

    const QStringList children = childCommands(withFtp.processId());
    ASSERT_EQ(children.size(), 1);
    EXPECT_TRUE(children[0].contains("ftpserver.py"));

    EXPECT_TRUE(childCommands(withoutFtp.processId()).isEmpty());
    EXPECT_EQ(settingsValues(withoutFtp).value("SERVER"), "127.0.0.1:21");
}

TEST(DemoServiceStart, KilledServiceTakesItsFtpServerAlong) {
    DemoService service;
    ASSERT_TRUE(service.isReady());
    ASSERT_EQ(childCommands(service.processId()).size(), 1);

    // The FTP server is found by its port, since once orphaned it has a different parent.
    const QString ftpPort = settingsValues(service).value("SERVER").section(':', 1);
    auto ftpServerAlive = [&] {
        for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
            const QString stat = QString::fromLatin1(fileBytes("/proc/" + pid + "/stat"));
            const QString command = QString::fromLocal8Bit(fileBytes("/proc/" + pid + "/cmdline"));
            if (command.contains("ftpserver.py") && command.contains(ftpPort) &&
                stat.mid(stat.lastIndexOf(')') + 2, 1) != "Z") {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(ftpServerAlive());
    ::kill(static_cast<pid_t>(service.processId()), SIGKILL);

    const QDeadlineTimer deadline(10000);
    while (ftpServerAlive() && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    EXPECT_FALSE(ftpServerAlive());
}

// --- FTP account ---------------------------------------------------------------------------

namespace {

const QByteArray layoutContent = "<?xml version=\"1.0\"?><INETINF2/>";

// Logs in with the FTP account, makes the client's upload (into the company folder, the layout
// file USER_NO2.xml) and then runs the commands; returns the reply code of each, the upload's
// two first. A store sends "changed"; a listing or retrieval takes what comes.
QStringList ftpReplies(const DemoService& service, const QStringList& commands) {
    const auto values = settingsValues(service);
    QProcess ftp;
    ftp.start("/usr/bin/python3",
              QStringList{"-c",
                          "import ftplib, io, sys\n"
                          "ftp = ftplib.FTP()\n"
                          "ftp.connect('127.0.0.1', int(sys.argv[1]), timeout=20)\n"
                          "ftp.login(sys.argv[2], sys.argv[3])\n"
                          "def run(command, data=b'changed'):\n"
                          "    verb = command.split()[0]\n"
                          "    try:\n"
                          "        if verb in ('STOR', 'APPE', 'STOU'):\n"
                          "            return ftp.storbinary(command, io.BytesIO(data))\n"
                          "        if verb in ('RETR', 'LIST'):\n"
                          "            return ftp.retrbinary(command, lambda block: None)\n"
                          "        return ftp.sendcmd(command)\n"
                          "    except ftplib.Error as error:\n"
                          "        return str(error)\n"
                          "print(run('CWD /xml/VQR1000000001')[:3])\n"
                          "print(run('STOR 100001_NO2.xml', sys.argv[4].encode())[:3])\n"
                          "for command in sys.argv[5:]:\n"
                          "    print(run(command)[:3])\n"
                          "ftp.quit()\n",
                          values.value("SERVER").section(':', 1), values.value("FTPUSER"),
                          values.value("FTPPASS"), QString::fromUtf8(layoutContent)} +
                  commands);
    if (!ftp.waitForFinished(30000) || ftp.exitCode() != 0) {
        ADD_FAILURE() << "the FTP session failed: " << ftp.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(ftp.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Every file below the data folder with its content, but the FTP server's log and the database.
QMap<QString, QByteArray> dataFiles(const DemoService& service) {
    QMap<QString, QByteArray> files;
    QDirIterator found(service.dataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        const QString name = QFileInfo(path).fileName();
        if (name != "ftp.log" && !name.startsWith("demo.sqlite")) {
            files.insert(QDir(service.dataDir()).relativeFilePath(path), fileBytes(path));
        }
    }
    return files;
}

struct FtpRefusal {
    const char* name;
    QStringList commands;
};

void PrintTo(const FtpRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class DemoServiceFtpAccount : public testing::TestWithParam<FtpRefusal> {};

} // namespace

// The shared account used to be free to change anything in the FTP area, the login documents the
// service serves included. Now it stores layout files, and every other command is refused.
TEST_P(DemoServiceFtpAccount, StoresLayoutFilesAndNothingElse) {
    DemoService service;
    ASSERT_TRUE(service.isReady());
    ASSERT_EQ(get(service, loginTarget(demoCid, "100001", "1234")).body, "OK");
    const std::string loginDocument = get(service, "/xml/VQR1000000001/100001_NO1.xml").body;
    ASSERT_FALSE(loginDocument.empty());
    const auto filesBefore = dataFiles(service);

    const QStringList replies = ftpReplies(service, GetParam().commands);

    ASSERT_EQ(replies.size(), GetParam().commands.size() + 2) << replies.join(' ').toStdString();
    EXPECT_EQ(replies.mid(0, 2), (QStringList{"250", "226"})) << "the client's upload failed";
    for (const QString& reply : replies.mid(2)) {
        EXPECT_TRUE(reply.startsWith('5')) << reply.toStdString();
    }
    EXPECT_EQ(get(service, "/xml/VQR1000000001/100001_NO1.xml").body, loginDocument);
    EXPECT_EQ(get(service, "/xml/VQR1000000001/100001_NO2.xml").body, layoutContent.toStdString());
    // Nothing else came, went or changed.
    auto filesAfter = dataFiles(service);
    const QStringList layouts = filesAfter.keys().filter("100001_NO2.xml");
    ASSERT_EQ(layouts.size(), 1);
    filesAfter.remove(layouts[0]);
    EXPECT_EQ(filesAfter, filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoServiceFtpAccount,
    testing::Values(
        FtpRefusal{"OverwriteLoginDocument", {"STOR /xml/VQR1000000001/100001_NO1.xml"}},
        FtpRefusal{"RenameLoginDocument",
                   {"RNFR /xml/VQR1000000001/100001_NO1.xml", "RNTO /xml/VQR1000000001/x.xml"}},
        FtpRefusal{"DeleteLoginDocument", {"DELE /xml/VQR1000000001/100001_NO1.xml"}},
        FtpRefusal{"ChangeModeOfLoginDocument",
                   {"SITE CHMOD 777 /xml/VQR1000000001/100001_NO1.xml"}},
        FtpRefusal{"RenameLayout", {"RNFR 100001_NO2.xml", "RNTO 100002_NO2.xml"}},
        FtpRefusal{"DeleteLayout", {"DELE 100001_NO2.xml"}},
        FtpRefusal{"AppendToLayout", {"APPE 100001_NO2.xml"}},
        FtpRefusal{"ChangeModeOfLayout", {"SITE CHMOD 000 100001_NO2.xml"}},
        FtpRefusal{"ChangeTimeOfLayout", {"MFMT 20000101000000 100001_NO2.xml"}},
        FtpRefusal{"ReadLayout", {"RETR 100001_NO2.xml"}}, FtpRefusal{"ListFolder", {"LIST"}},
        FtpRefusal{"StoreOtherName", {"STOR index.html"}}, FtpRefusal{"StoreUniqueName", {"STOU"}},
        FtpRefusal{"StoreAtTheRoot", {"STOR /100001_NO2.xml"}},
        FtpRefusal{"StoreIntoTheXmlFolder", {"STOR /xml/100001_NO2.xml"}},
        FtpRefusal{"MakeFolderAndStoreIntoIt",
                   {"MKD /xml/VQR9999999999", "STOR /xml/VQR9999999999/100001_NO2.xml"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Login document ------------------------------------------------------------------------

namespace {

const QStringList companyElements = {"COMPANYNM", "RECUMU", "RECSIZE", "KENGEN", "SPFLG", "BID"};
const QStringList cameraElements = {"USERBID",     "USERBURL",        "USERBNM",     "USERCAMID",
                                    "USERCAMUID",  "USERCAMPWD",      "USERCAMNM",   "USERCAMURL",
                                    "USERCAMGURL", "USERCAMPORT",     "USERCAMTYPE", "USERSOUND",
                                    "USERRECMODE", "USERRECSTRGSIZE", "PRESETLIST"};
const QStringList selectionElements = {
    "SELPAGE",    "SELPOS",    "SELBID",     "SELBURL",        "SELBNM",     "SELCAMID",
    "SELCAMUID",  "SELCAMPWD", "SELCAMNM",   "SELCAMURL",      "SELCAMGURL", "SELCAMPORT",
    "SELCAMTYPE", "SELSOUND",  "SELRECMODE", "SELRECSTRGSIZE", "PRESETLIST"};

// The camera's values as its database row states them, in element order (store columns first).
const QString cameraValuesSql =
    "SELECT s.bid, s.burl, s.bnm, c.camid, c.uid, c.pwd, c.name, c.url, c.gurl, c.port, c.type, "
    "c.sound, c.recmode, c.recstrgsize FROM cameras c JOIN stores s ON s.cid = c.cid AND "
    "s.bid = c.bid WHERE c.cid = 'VQR1000000001' AND c.camid = '%1'";

QList<pugi::xml_node> elements(const pugi::xml_node& parent) {
    QList<pugi::xml_node> list;
    for (const auto& child : parent.children()) {
        if (child.type() == pugi::node_element) {
            list.append(child);
        }
    }
    return list;
}

QStringList names(const pugi::xml_node& parent) {
    QStringList list;
    for (const auto& child : elements(parent)) {
        list.append(QString::fromUtf8(child.name()));
    }
    return list;
}

QStringList texts(const pugi::xml_node& parent) {
    QStringList list;
    for (const auto& child : elements(parent)) {
        list.append(QString::fromUtf8(child.text().get()));
    }
    return list;
}

QString value(const pugi::xml_node& record, const char* name) {
    return QString::fromUtf8(record.child(name).text().get());
}

QStringList presets(const pugi::xml_node& presetList) {
    QStringList list;
    for (const auto& preset : elements(presetList)) {
        list.append(value(preset, "PRENO") + ":" + value(preset, "PRENM"));
    }
    return list;
}

// The eight preset slots of a camera as the documents list them: "PRENO:PRENM", "0:" when free.
QStringList storedPresets(const DemoService& service, const QString& camid) {
    QStringList list(8, QStringLiteral("0:"));
    for (const QStringList& row : service.query(
             "SELECT slot, preno || ':' || prenm FROM presets WHERE cid = 'VQR1000000001' AND "
             "camid = '" +
             camid + "'")) {
        list[row[0].toInt() - 1] = row[1];
    }
    return list;
}

// Logs the user in and parses the login document the service wrote.
void loadLoginDocument(const DemoService& service, const QString& userid, const QString& password,
                       pugi::xml_document& document) {
    ASSERT_EQ(get(service, loginTarget(demoCid, userid, password)).body, "OK");
    const Reply reply = get(service, "/xml/VQR1000000001/" + encoded(userid).append("_NO1.xml"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/xml");
    ASSERT_TRUE(reply.body.starts_with("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    const std::string utf8 = fromShiftJis(reply.body).toStdString();
    ASSERT_FALSE(utf8.empty()) << "not Shift_JIS";
    ASSERT_TRUE(
        document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8));
}

} // namespace

TEST(DemoServiceLogin, WritesTheDocumentInTheShapeTheClientReads) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    pugi::xml_document document;
    ASSERT_NO_FATAL_FAILURE(loadLoginDocument(service, "100001", "1234", document));

    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "INETINF1");
    const auto sections = elements(root);
    ASSERT_EQ(sections.size(), 3);

    // The company record, with the rights of the user who logged in.
    EXPECT_EQ(names(sections[0]), companyElements);
    EXPECT_EQ(texts(sections[0]), (QStringList{"デモ商事", "1", "100000", "0", "1", "001"}));

    // Every camera, each with its stored values; a store's cameras in one run.
    const auto cameras = elements(sections[1]);
    EXPECT_EQ(QString::number(cameras.size()),
              service.query("SELECT count(*) FROM cameras WHERE cid = 'VQR1000000001'")[0][0]);
    ASSERT_GE(cameras.size(), 7);
    QStringList storeRuns;
    bool hasFivePresets = false;
    for (const auto& camera : cameras) {
        const QString camid = value(camera, "USERCAMID");
        SCOPED_TRACE(camid.toStdString());
        EXPECT_EQ(names(camera), cameraElements);
        const QStringList stored = service.query(cameraValuesSql.arg(camid)).value(0);
        EXPECT_EQ(texts(camera).mid(0, 14), stored);
        const QStringList cameraPresets = presets(elements(camera).value(14));
        EXPECT_EQ(cameraPresets, storedPresets(service, camid));
        hasFivePresets = hasFivePresets || cameraPresets.count(QStringLiteral("0:")) == 3;
        if (storeRuns.isEmpty() || storeRuns.last() != value(camera, "USERBID")) {
            storeRuns.append(value(camera, "USERBID"));
        }
    }
    EXPECT_TRUE(hasFivePresets);
    EXPECT_EQ(storeRuns.size(), QSet<QString>(storeRuns.begin(), storeRuns.end()).size())
        << storeRuns.join(",").toStdString();

    // The user's layout: page 0 with a gap at position 3, page 1 from position 2 on, page 2
    // full; each position with its camera.
    QStringList places;
    for (const auto& selection : elements(sections[2])) {
        const QString camid = value(selection, "SELCAMID");
        SCOPED_TRACE(camid.toStdString());
        EXPECT_EQ(names(selection), selectionElements);
        EXPECT_EQ(texts(selection).mid(2, 14), service.query(cameraValuesSql.arg(camid)).value(0));
        EXPECT_EQ(presets(elements(selection).value(16)), storedPresets(service, camid));
        places.append(value(selection, "SELPAGE") + "/" + value(selection, "SELPOS"));
    }
    QStringList expected = {"0/0", "0/1", "0/2", "0/4", "0/5", "0/6", "1/2", "1/5", "1/9", "1/15"};
    for (int position = 0; position < 16; ++position) {
        expected.append("2/" + QString::number(position));
    }
    EXPECT_EQ(places, expected);
}

TEST(DemoServiceLogin, DocumentCarriesTheUsersRightsAndEscapedValues) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    const QString oddName = R"(A&B <"x"> 'y' ①)";
    service.execute("UPDATE cameras SET name = 'A&B <\"x\"> ''y'' ①' WHERE camid = 'C001'");
    pugi::xml_document document;
    ASSERT_NO_FATAL_FAILURE(loadLoginDocument(service, "100003", "0000", document));

    const auto sections = elements(document.document_element());
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(value(sections[0], "KENGEN"), "3");
    EXPECT_EQ(value(sections[0], "SPFLG"), "0");
    EXPECT_EQ(value(elements(sections[1]).value(0), "USERCAMNM"), oddName);
    EXPECT_EQ(value(elements(sections[2]).value(0), "SELCAMNM"), oddName);
}

struct LoginRefusal {
    const char* name;
    QString cid;
    QString userid;
    QString password;
};

void PrintTo(const LoginRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class DemoServiceLoginRefusal : public testing::TestWithParam<LoginRefusal> {};

TEST_P(DemoServiceLoginRefusal, AnswersNoWithAReasonAndWritesNothing) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    // Names that cannot be file names, stored with a valid password; values too long or with
    // control characters.
    service.execute("INSERT INTO users (cid, userid, pwd) VALUES ('VQR1000000001', '../up', 'pw'),"
                    " ('VQR1000000001', 'a\\b', 'pw'),"
                    " ('VQR1000000001', '" +
                    QString(65, 'u') +
                    "', 'pw'),"
                    " ('VQR1000000001', 'long1', '" +
                    QString(65, 'p') +
                    "'),"
                    " ('VQR1000000001', 'tab' || char(9) || 'id', 'pw'),"
                    " ('VQR1000000001', 'ctl1', 'p' || char(1) || 'w');"
                    "INSERT INTO company (cid, name) VALUES ('VQR..', 'x');"
                    "INSERT INTO users (cid, userid, pwd) VALUES ('VQR..', '100001', 'pw');");
    const auto& refusal = GetParam();

    const QString reply =
        fromShiftJis(get(service, loginTarget(refusal.cid, refusal.userid, refusal.password)).body);
    EXPECT_TRUE(reply.startsWith("NO")) << reply.toStdString();
    EXPECT_GT(reply.size(), 2) << "no reason given";
    EXPECT_EQ(loginDocuments(service), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoServiceLoginRefusal,
    testing::Values(LoginRefusal{"WrongPassword", demoCid, "100001", "4321"},
                    LoginRefusal{"AnotherUsersPassword", demoCid, "100001", "5678"},
                    LoginRefusal{"UnknownUser", demoCid, "nobody", "1234"},
                    LoginRefusal{"UnknownCompany", "VQR9999999999", "100001", "1234"},
                    LoginRefusal{"NothingEntered", "", "", ""},
                    LoginRefusal{"UserIdLeavingTheFolder", demoCid, "../up", "pw"},
                    LoginRefusal{"UserIdWithBackslash", demoCid, "a\\b", "pw"},
                    LoginRefusal{"CompanyIdWithDots", "VQR..", "100001", "pw"},
                    LoginRefusal{"UserIdTooLong", demoCid, QString(65, 'u'), "pw"},
                    LoginRefusal{"PasswordTooLong", demoCid, "long1", QString(65, 'p')},
                    LoginRefusal{"UserIdWithTab", demoCid, "tab\tid", "pw"},
                    LoginRefusal{"PasswordWithControlCharacter", demoCid, "ctl1", "p\x01w"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DemoServiceLogin, DecodesPercentEncodedValues) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    const QString password = "a&b=c+d #日本%";
    service.execute("UPDATE users SET pwd = '" + password + "' WHERE userid = '100002'");

    EXPECT_EQ(get(service, loginTarget(demoCid, "100002", password)).body, "OK");
    EXPECT_EQ(loginDocuments(service).size(), 1);
}

// --- Password change and logout ----------------------------------------------------------

struct PasswordChange {
    const char* name;
    QString current;
    QString new1;
    QString new2;
    bool accepted;
};

void PrintTo(const PasswordChange& change, std::ostream* out) {
    *out << change.name;
}

class DemoServicePasswordChange : public testing::TestWithParam<PasswordChange> {};

TEST_P(DemoServicePasswordChange, ChangesOnlyAValidNewPassword) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    const auto& change = GetParam();

    const QString reply = fromShiftJis(
        get(service,
            "/main/pwdupd.php?CID=VQR1000000001&USERID=100002&PWD=" + encoded(change.current) +
                "&AFTPASS1=" + encoded(change.new1) + "&AFTPASS2=" + encoded(change.new2))
            .body);

    const QString stored =
        service.query("SELECT pwd FROM users WHERE userid = '100002'").value(0).value(0);
    if (change.accepted) {
        EXPECT_EQ(reply, "OK");
        EXPECT_EQ(stored, change.new1);
        EXPECT_EQ(get(service, loginTarget(demoCid, "100002", change.new1)).body, "OK");
    } else {
        EXPECT_TRUE(reply.startsWith("NO")) << reply.toStdString();
        EXPECT_GT(reply.size(), 2) << "no reason given";
        EXPECT_EQ(stored, "5678");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoServicePasswordChange,
    testing::Values(PasswordChange{"Changed", "5678", "n3w&パス", "n3w&パス", true},
                    PasswordChange{"WrongCurrent", "5679", "abcd", "abcd", false},
                    PasswordChange{"NewOnesDiffer", "5678", "abcd", "abce", false},
                    PasswordChange{"SameAsCurrent", "5678", "5678", "5678", false},
                    PasswordChange{"EmptyNew", "5678", "", "", false},
                    PasswordChange{"NewAtTheLengthLimit", "5678", QString(64, 'n'),
                                   QString(64, 'n'), true},
                    PasswordChange{"NewTooLong", "5678", QString(65, 'n'), QString(65, 'n'), false},
                    PasswordChange{"NewWithLineBreak", "5678", "ab\ncd", "ab\ncd", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DemoServiceScripts, LogoutIsRecorded) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    EXPECT_EQ(get(service, "/main/LogOut.php?CID=VQR1000000001&USERID=100001").body, "OK");

    const auto logouts = service.query("SELECT cid, userid, time FROM logouts");
    ASSERT_EQ(logouts.size(), 1);
    EXPECT_EQ(logouts[0].mid(0, 2), (QStringList{demoCid, "100001"}));
    EXPECT_FALSE(logouts[0][2].isEmpty());
}

struct LogoutRefusal {
    const char* name;
    QString cid;
    QString userid;
};

void PrintTo(const LogoutRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class DemoServiceLogoutRefusal : public testing::TestWithParam<LogoutRefusal> {};

// The logout used to record any company and user it was sent, of any length.
TEST_P(DemoServiceLogoutRefusal, AnswersNoWithAReasonAndRecordsNothing) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    const auto& refusal = GetParam();

    const QString reply = fromShiftJis(get(service, "/main/LogOut.php?CID=" + encoded(refusal.cid) +
                                                        "&USERID=" + encoded(refusal.userid))
                                           .body);
    EXPECT_TRUE(reply.startsWith("NO")) << reply.toStdString();
    EXPECT_GT(reply.size(), 2) << "no reason given";
    EXPECT_EQ(service.query("SELECT count(*) FROM logouts"), QList<QStringList>{{"0"}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoServiceLogoutRefusal,
    testing::Values(LogoutRefusal{"UnknownUser", demoCid, "nobody"},
                    LogoutRefusal{"UnknownCompany", "VQR9999999999", "100001"},
                    LogoutRefusal{"NothingSent", "", ""},
                    LogoutRefusal{"HugeUserId", demoCid, QString(4000, 'a')},
                    LogoutRefusal{"UserIdWithLineBreak", demoCid, "100001\r\n"},
                    LogoutRefusal{"CompanyIdWithTab", demoCid + "\t", "100001"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Paths that are not served -----------------------------------------------------------

struct UnservedPath {
    const char* name;
    std::string target;
    int status;
};

void PrintTo(const UnservedPath& path, std::ostream* out) {
    *out << path.name;
}

class DemoServiceUnservedPath : public testing::TestWithParam<UnservedPath> {};

TEST_P(DemoServiceUnservedPath, IsRefused) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    ASSERT_EQ(get(service, loginTarget(demoCid, "100001", "1234")).body, "OK");
    const auto& path = GetParam();

    const Reply reply = get(service, path.target);
    EXPECT_EQ(reply.status, path.status);
    EXPECT_EQ(reply.body.find("SQLite"), std::string::npos);
    if (path.status == 200) {
        const QString text = fromShiftJis(reply.body);
        EXPECT_TRUE(text.startsWith("NO")) << text.toStdString();
        EXPECT_GT(text.size(), 2) << "no reason given";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoServiceUnservedPath,
    testing::Values(UnservedPath{"UnknownScript", "/main/camnmupdnew.php?CID=VQR1000000001", 200},
                    UnservedPath{"UnknownPath", "/main.html", 404},
                    UnservedPath{"MissingDocument", "/xml/VQR1000000001/100002_NO1.xml", 404},
                    // The documents are served from <data>/xml and <data>/public/xml: one or two
                    // levels up is the database.
                    UnservedPath{"DotDot", "/xml/../../demo.sqlite", 404},
                    UnservedPath{"DotDotOnce", "/xml/%2e%2e/demo.sqlite", 404},
                    UnservedPath{"EncodedDotDot", "/xml/%2e%2e/%2E%2E/demo.sqlite", 404},
                    UnservedPath{"EncodedSlash", "/xml/VQR1000000001/..%2f..%2f..%2fdemo.sqlite",
                                 404},
                    UnservedPath{"NulInName", "/xml/VQR1000000001/100001_NO1.xml%00", 404},
                    UnservedPath{"DownloadDotDot", "/download/..%2fdemo.sqlite", 404}),
    [](const auto& info) { return std::string(info.param.name); });
