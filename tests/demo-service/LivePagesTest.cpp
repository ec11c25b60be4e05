/*
 * Checks what the demo service serves for cameras: live and sound pages, the camera's own viewer,
 * preset naming and snapshots. Most tests use the suite's running service, demo, and read it
 * through HTTP gets and through SQL via demo->query. The restart test instead starts the service
 * twice on one temporary directory with runServiceOn. HTML is inspected with the attribute() regex
 * helper. XML is parsed with pugixml after fromShiftJis has decoded the reply.
 */
#include "DemoHttp.h"
#include "DemoServiceSuite.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace demohttp;
using testsupport::DemoService;

namespace {

class ServicePages : public testsupport::DemoServiceSuite {};

// The value of an attribute of the first element with that tag.
QString attribute(const std::string& page, const QString& tag, const QString& name) {
    // The pattern matches "<tag", then characters short of '>', then name="...", and captures the
    // quoted value. For example, '<iframe src="a" width="640">' with name width gives "640". The
    // \b keeps a tag from matching a longer one. Entities are not unescaped, and no match gives an
    // empty string.
    const QRegularExpression element("<" + tag + R"(\b[^>]*\b)" + name + R"re(="([^"]*)")re");
    return element.match(QString::fromStdString(page)).captured(1);
}

} // namespace

// --- Live and sound pages ------------------------------------------------------------------

struct LivePageCase {
    const char* name;
    QString camera;
    QString page;
    // This is the host the viewer URL must name. It depends on the camera as well as on the page's
    // L or G suffix.
    QString host;
    // Both the resolution asked of the viewer and the iframe's width and height.
    QSize size;
};

void PrintTo(const LivePageCase& c, std::ostream* out) {
    *out << c.name;
}

class LivePage : public testsupport::DemoServiceSuite,
                 public testing::WithParamInterface<LivePageCase> {};

TEST_P(LivePage, FramesTheCamerasViewerAtItsSiteAndSizeWithoutAnAccount) {
    const auto& c = GetParam();
    const DemoCamera cam = camera(*demo, c.camera);
    const Reply reply =
        get(*demo, "/html/" + c.camera.toStdString() + "/" + c.page.toStdString() + ".html");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/html; charset=UTF-8");
    // Neither an '@' nor the password may appear, so no account is written into any URL in the
    // page.
    EXPECT_EQ(reply.body.find('@'), std::string::npos);
    EXPECT_EQ(reply.body.find(cam.account.password), std::string::npos);

    const QString size = QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height());
    // The src holds &amp; as HTML escaping and is unescaped before it is compared with the plain
    // URL. Size reads like 640x480.
    const QString viewer = attribute(reply.body, "iframe", "src").replace("&amp;", "&");
    const QString origin = QStringLiteral("http://%1:%2").arg(c.host).arg(cam.port);
    EXPECT_EQ(viewer, origin + "/ImageViewer?Mode=Motion&Resolution=" + size + "&Quality=Motion");
    EXPECT_EQ(attribute(reply.body, "iframe", "width").toInt(), c.size.width());
    EXPECT_EQ(attribute(reply.body, "iframe", "height").toInt(), c.size.height());

    // The framed viewer streams that camera's picture at that size.
    const Reply viewerPage =
        get(cam.baseUrl(), viewer.mid(origin.size()).toStdString(), cam.account);
    ASSERT_EQ(viewerPage.status, 200);
    const QString stream = attribute(viewerPage.body, "img", "src").replace("&amp;", "&");
    EXPECT_EQ(stream, "/nphMotionJpeg?Resolution=" + size + "&Quality=Motion");
    // Decoding one real frame shows that the camera delivers the requested resolution, not just
    // that the URL names it.
    const auto frames = readFrames(cam, stream.toStdString(), 1);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(decodeJpeg(frames[0].jpeg).size(), c.size);
}

const QSize single(640, 480);
const QSize quarter(320, 240);
const QSize sixteenth(240, 180);

// The C004 and C007 cases expect hosts that differ from C001's pattern for the same suffix, so the
// suffix alone does not decide the host.
INSTANTIATE_TEST_SUITE_P(
    Cases, LivePage,
    testing::Values(LivePageCase{"SingleLocal", "C001", "1L", "127.0.0.1", single},
                    LivePageCase{"SingleGlobal", "C001", "1G", "localhost", single},
                    LivePageCase{"FourLocal", "C001", "4L", "127.0.0.1", quarter},
                    LivePageCase{"FourGlobal", "C001", "4G", "localhost", quarter},
                    LivePageCase{"SixteenLocal", "C001", "16L", "127.0.0.1", sixteenth},
                    LivePageCase{"SixteenGlobal", "C001", "16G", "localhost", sixteenth},
                    LivePageCase{"GlobalOnlyStore", "C004", "1G", "127.0.0.1", single},
                    LivePageCase{"StoreAddressByName", "C007", "4L", "localhost", quarter},
                    LivePageCase{"StoreAddressByNameGlobal", "C007", "4G", "127.0.0.1", quarter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicePages, SoundPagesPlayTheCamerasSoundAtTheirSiteWithoutAutoplay) {
    const DemoCamera cam = camera(*demo, "C001");
    const std::pair<const char*, QString> sites[] = {{"SOUNDL", "127.0.0.1"},
                                                     {"SOUNDG", "localhost"}};
    for (const auto& [page, host] : sites) {
        SCOPED_TRACE(page);
        const Reply reply = get(*demo, std::string("/html/C001/") + page + ".html");
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(attribute(reply.body, "audio", "src"),
                  QStringLiteral("http://%1:%2/nphAudio").arg(host).arg(cam.port));
        EXPECT_EQ(attribute(reply.body, "audio", "preload"), "none");
        EXPECT_EQ(reply.body.find("autoplay"), std::string::npos);
        EXPECT_EQ(reply.body.find('@'), std::string::npos);
    }

    const Reply sound = get(cam.baseUrl(), "/nphAudio", cam.account);
    EXPECT_EQ(sound.status, 200);
    EXPECT_EQ(sound.contentType, "audio/wav");
    EXPECT_TRUE(sound.body.starts_with("RIFF"));
    // Without an account the camera answers 401. C004 answers 403 even with its own account, so
    // the refusal depends on the camera and not on the login.
    EXPECT_EQ(get(cam.baseUrl(), "/nphAudio").status, 401);
    const DemoCamera silent = camera(*demo, "C004");
    EXPECT_EQ(get(silent.baseUrl(), "/nphAudio", silent.account).status, 403);
}

TEST_F(ServicePages, UnknownPagesAndMissingStoreAddressesAreNotServed) {
    // The targets are, in order: C004's local pages, an unknown camera, a view count other than 1,
    // 4 or 16, an unknown suffix, a missing count, a bare SOUND, and a lower-case suffix. All of
    // them must give 404.
    for (const std::string target :
         {"/html/C004/1L.html", "/html/C004/SOUNDL.html", "/html/C999/1G.html",
          "/html/C001/2L.html", "/html/C001/1X.html", "/html/C001/L.html", "/html/C001/SOUND.html",
          "/html/C001/1g.html"}) {
        EXPECT_EQ(get(*demo, target).status, 404) << target;
    }
}

TEST_F(ServicePages, CameraViewerShowsItsStreamWithControlsThatOpenCommandWindows) {
    const DemoCamera cam = camera(*demo, "C002");
    const Reply page = get(
        cam.baseUrl(), "/ImageViewer?Mode=Motion&Resolution=640x480&Quality=Clarity", cam.account);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(attribute(page.body, "img", "src"),
              "/nphMotionJpeg?Resolution=640x480&amp;Quality=Clarity");
    // The controls build their command URL in script. The test therefore looks for the window.open
    // call and for one onclick per direction, not for fixed links.
    EXPECT_NE(page.body.find("window.open('/nphControlCamera?Direction=' + direction"),
              std::string::npos);
    for (const char* direction :
         {"TiltUp", "TiltDown", "PanLeft", "PanRight", "ZoomTele", "ZoomWide"}) {
        EXPECT_NE(page.body.find(std::string("onclick=\"command('") + direction + "')\""),
                  std::string::npos)
            << direction;
    }
    EXPECT_EQ(page.body.find(cam.account.password), std::string::npos);
}

// --- Preset names --------------------------------------------------------------------------

namespace {

std::string presetTarget(const QString& user, const QString& camera, const QString& slot,
                         const QString& name) {
    return "/main/preupdnew.php?CID=VQR1000000001&USERID=" + encoded(user) +
           "&CAMID=" + encoded(camera) + "&PRENO=" + encoded(slot) + "&PRENM=" + encoded(name);
}

QStringList presetsInLoginDocument(const QString& base, const QString& user,
                                   const QString& password, const QString& camera) {
    // A failed login yields a one-entry list, so the caller's comparison shows the reason instead
    // of an empty list.
    if (get(base, loginTarget("VQR1000000001", user, password)).body != "OK") {
        return {"login failed"};
    }
    const std::string utf8 =
        fromShiftJis(get(base, "/xml/VQR1000000001/" + user.toStdString() + "_NO1.xml").body)
            .toStdString();
    pugi::xml_document document;
    document.load_buffer(utf8.data(), utf8.size());
    QStringList presets;
    // Takes the CAM row whose USERCAMID equals the camera and lists each PRESET as PRENO:PRENM in
    // document order. Unused presets appear as "0:", as the eight expected entries show.
    for (const auto& row : document.document_element().child("CAMLIST").children("CAM")) {
        if (camera == row.child_value("USERCAMID")) {
            for (const auto& preset : row.child("PRESETLIST").children("PRESET")) {
                presets.append(QString(preset.child_value("PRENO")) + ":" +
                               preset.child_value("PRENM"));
            }
        }
    }
    return presets;
}

} // namespace

TEST(PresetNameScript, NameReachesEveryUserAndOutlivesARestart) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The two runServiceOn calls start separate services on the same directory. The names that
    // 100002 sets in the first must be read from storage by 100001 in the second. Slots 2 and 6
    // change, and the rest keep their demo names.
    runServiceOn(data.path(), [](const QString& base) {
        EXPECT_EQ(get(base, presetTarget("100002", "C001", "6", "夜間 通路&出口")).body, "OK");
        EXPECT_EQ(get(base, presetTarget("100002", "C001", "2", "自動ドア前")).body, "OK");
    });
    runServiceOn(data.path(), [](const QString& base) {
        EXPECT_EQ(presetsInLoginDocument(base, "100001", "1234", "C001"),
                  (QStringList{"1:入口全景", "2:自動ドア前", "3:通路", "4:傘立て", "5:駐車場",
                               "6:夜間 通路&出口", "0:", "0:"}));
    });
}

struct PresetNameCase {
    const char* name;
    QString user;
    QString camera;
    QString slot;
    QString presetName;
    bool accepted;
};

void PrintTo(const PresetNameCase& c, std::ostream* out) {
    *out << c.name;
}

class PresetName : public testsupport::DemoServiceSuite,
                   public testing::WithParamInterface<PresetNameCase> {};

TEST_P(PresetName, IsStoredOnlyWhenValid) {
    const auto& c = GetParam();
    // Rows read slot:preno:prenm. An accepted name must appear as slot:slot:name, so the stored
    // preset number equals the slot.
    const QString sql = "SELECT slot || ':' || preno || ':' || prenm FROM presets WHERE camid = '" +
                        c.camera + "' ORDER BY slot";
    const auto before = demo->query(sql);

    const QString reply =
        fromShiftJis(get(*demo, presetTarget(c.user, c.camera, c.slot, c.presetName)).body);

    if (c.accepted) {
        EXPECT_EQ(reply, "OK");
        EXPECT_TRUE(
            demo->query(sql).contains(QStringList{c.slot + ":" + c.slot + ":" + c.presetName}));
    } else {
        EXPECT_TRUE(reply.startsWith("NO")) << reply.toStdString();
        EXPECT_GT(reply.size(), 2) << "no reason given";
        // On any refusal, every preset row of that camera stays as it was.
        EXPECT_EQ(demo->query(sql), before);
    }
}

// Ten full-width characters pass and eleven fail. Surrounding spaces do not count towards the
// limit, yet the accepted check expects the name stored with them. Slots 1 through 8 are valid,
// and 0, 9 and 2a are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetName,
    testing::Values(
        PresetNameCase{"TenCharacters", "100002", "C004", "2", "看板１２３４５６７８", true},
        PresetNameCase{"SurroundingSpacesDoNotCount", "100001", "C005", "8", "  倉庫入口前  ",
                       true},
        PresetNameCase{"ElevenCharacters", "100002", "C004", "2", "看板１２３４５６７８９", false},
        PresetNameCase{"OnlySpaces", "100002", "C004", "2", "   ", false},
        PresetNameCase{"SlotZero", "100002", "C004", "0", "看板", false},
        PresetNameCase{"SlotNine", "100002", "C004", "9", "看板", false},
        PresetNameCase{"SlotNotANumber", "100002", "C004", "2a", "看板", false},
        PresetNameCase{"UnknownCamera", "100002", "C099", "2", "看板", false},
        PresetNameCase{"UnknownUser", "nobody", "C004", "2", "看板", false},
        PresetNameCase{"UserWithoutCameraControl", "100003", "C004", "2", "看板", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Snapshots -----------------------------------------------------------------------------

TEST_F(ServicePages, SnapshotScriptStoresTheCurrentPictureUnderANewName) {
    const Reply first = get(*demo, "/main/snapget.php?CAMID=C002");
    ASSERT_TRUE(first.body.starts_with("OK")) << first.body;
    // The reply is OK followed directly by the file name, so substr(2) takes the name.
    const std::string name = first.body.substr(2);
    EXPECT_TRUE(QRegularExpression(R"(^[A-Za-z0-9_]+\.jpg$)")
                    .match(QString::fromStdString(name))
                    .hasMatch())
        << name;

    const Reply picture = get(*demo, "/snap/" + name);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/jpeg");
    ASSERT_FALSE(picture.body.empty());
    // 0xFF is the first byte of a JPEG start-of-image marker.
    EXPECT_EQ(static_cast<unsigned char>(picture.body[0]), 0xFF);
    EXPECT_EQ(decodeJpeg(picture.body).size(), QSize(640, 480));

    const Reply second = get(*demo, "/main/snapget.php?CAMID=C002");
    ASSERT_TRUE(second.body.starts_with("OK"));
    EXPECT_NE(second.body, first.body);
    // A second snapshot gets a new name, and the first file keeps its content.
    EXPECT_EQ(get(*demo, "/snap/" + name).body, picture.body) << "the first picture changed";
}

TEST_F(ServicePages, SnapshotScriptRefusesUnknownCamerasAndServesNothingElse) {
    for (const std::string target : {"/main/snapget.php?CAMID=C099", "/main/snapget.php"}) {
        const QString reply = fromShiftJis(get(*demo, target).body);
        EXPECT_TRUE(reply.startsWith("NO")) << reply.toStdString();
        EXPECT_GT(reply.size(), 2) << "no reason given";
    }
    for (const std::string target :
         {"/snap/nothing.jpg", "/snap/..%2fdemo.sqlite", "/snap/../demo.sqlite"}) {
        EXPECT_EQ(get(*demo, target).status, 404) << target;
    }
}
