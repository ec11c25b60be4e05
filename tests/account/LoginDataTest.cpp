#include "AccountFixtures.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "platform/base/Dialogs.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using accounttest::expectReadErrors;
using accounttest::fixture;

// "USERBID:number of cameras" for each store, in order.
QStringList storeShape() {
    QStringList shape;
    for (const StoreEntry& store : gStores) {
        shape.append(QStringLiteral("%1:%2").arg(store.USERBID).arg(store.Cams.size()));
    }
    return shape;
}

QStringList cameraIds() {
    QStringList ids;
    for (const StoreEntry& store : gStores) {
        for (const CameraEntry& camera : store.Cams) {
            ids.append(camera.USERCAMID);
        }
    }
    return ids;
}

// Preset slots 1 to 8 as "PRENO PRENM".
QStringList presetTexts(const PresetSlots& presets) {
    QStringList texts;
    for (int slot = 1; slot <= PresetSlots::kCount; ++slot) {
        texts.append(QStringLiteral("%1 %2").arg(presets[slot].PRENO).arg(presets[slot].PRENM));
    }
    return texts;
}

const QStringList kNoPresets(PresetSlots::kCount, QStringLiteral("0 "));

// A row without its preset list misses PRENO and PRENM in every slot.
QStringList missingPresetElements() {
    QStringList names;
    for (int slot = 1; slot <= PresetSlots::kCount; ++slot) {
        names << QStringLiteral("PRENO") << QStringLiteral("PRENM");
    }
    return names;
}

struct LoadCase {
    const char* file;
    bool loads;
    QStringList errors; // the element each error box names, in order
    QStringList stores; // storeShape() after the load
    // Runs after the shape comparison, including for documents that fail to load.
    std::function<void()> check;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.file;
}

// Used by the cases that fail to load, where the shape check alone is enough.
void noFurtherCheck() {}

const LoadCase kLoadCases[] = {
    {"login_stores_aabb.xml",
     true,
     {},
     {"A:2", "B:2"},
     [] {
         EXPECT_EQ(cameraIds(), QStringList({"C1", "C2", "C3", "C4"}));
         EXPECT_EQ(gStores[1].USERBNM, "Store B");
         EXPECT_EQ(gRecUmu, 1);
         EXPECT_EQ(gKengen, 0);
         EXPECT_EQ(gSpFlg, 1);
     }},
    {"login_stores_aba.xml",
     true,
     {},
     {"A:1", "B:1", "A:1"},
     [] {
         EXPECT_EQ(cameraIds(), QStringList({"C1", "C2", "C3"}));
     }},
    {"login_five_presets.xml",
     true,
     {},
     {"A:1"},
     [] {
         // Five presets numbered 1, 3, 4, 7 and 9 fill slots 1 to 5 in document order, and the
         // last three slots stay empty.
         EXPECT_EQ(
             presetTexts(gStores[0].Cams[0].Presets),
             QStringList({"1 Gate", "3 Door", "4 Hall", "7 Yard", "9 Roof", "0 ", "0 ", "0 "}));
     }},
    {"login_recumu_empty.xml", true, {}, {"A:1"}, [] { EXPECT_EQ(gRecUmu, 0); }},
    {"login_kengen_empty.xml",
     true,
     {"KENGEN"},
     {"A:1"},
     [] {
         // The empty KENGEN is reported and left 0, while SPFLG after it is still read.
         EXPECT_EQ(gKengen, 0);
         EXPECT_EQ(gSpFlg, 1);
     }},
    {"login_no_selection.xml", true, {}, {"A:1"}, [] { EXPECT_TRUE(gSelTable.isEmpty()); }},
    // Names are found in small letters, yet "a" and "A" are different stores.
    {"login_small_letters.xml",
     true,
     {},
     {"a:1", "A:1"},
     [] {
         EXPECT_EQ(cameraIds(), QStringList({"C1", "C2"}));
         EXPECT_EQ(gStores[1].Cams[0].USERCAMNM, "Camera C2");
         EXPECT_EQ(gStores[1].Cams[0].USERRECSTRGSIZE, 2000);
     }},
    {"login_duplicate_element.xml", true, {"KENGEN"}, {"A:1"}, [] { EXPECT_EQ(gKengen, 3); }},
    {"login_no_preset_list.xml",
     true,
     missingPresetElements(),
     {"A:1"},
     [] {
         EXPECT_EQ(presetTexts(gStores[0].Cams[0].Presets), kNoPresets);
         EXPECT_EQ(gStores[0].Cams[0].USERCAMNM, "Camera C1");
     }},
    {"login_size_40000.xml",
     true,
     {},
     {"A:1"},
     [] {
         // 40000 is above the qint16 range, so this shows that the storage size and the
         // selection's copy of it hold wider values.
         EXPECT_EQ(gStores[0].Cams[0].USERRECSTRGSIZE, 40000);
         ASSERT_EQ(gSelTable.size(), 1);
         EXPECT_EQ(gSelTable[0].SELRECSTRGSIZE, 40000);
     }},
    // Each faulty field is reported once and keeps 0; the rest of the row is read.
    {"login_integer_faults.xml",
     true,
     {"USERSOUND", "USERRECSTRGSIZE"},
     {"A:1"},
     [] {
         const CameraEntry& camera = gStores[0].Cams[0];
         EXPECT_EQ(camera.USERSOUND, 0);
         EXPECT_EQ(camera.USERRECSTRGSIZE, 0);
         EXPECT_EQ(camera.USERRECMODE, 1);
         EXPECT_EQ(camera.USERCAMTYPE, "T1");
     }},
    {"login_no_declaration.xml",
     true,
     {},
     {"A:1", "B:1"},
     [] {
         ASSERT_EQ(gSelTable.size(), 1);
         EXPECT_EQ(gSelTable[0].SELCAMID, "C1");
     }},
    {"login_comment_first.xml", true, {}, {"A:1", "B:1"}, [] { EXPECT_EQ(gSelTable.size(), 1); }},
    {"login_no_camera_list.xml",
     true,
     {},
     {},
     [] {
         EXPECT_TRUE(gSelTable.isEmpty());
         EXPECT_EQ(gSpFlg, 1);
     }},
    {"login_no_company.xml", false, {}, {}, noFurtherCheck},
    {"login_not_well_formed.xml", false, {}, {}, noFurtherCheck},
    {"login_shift_jis.xml",
     true,
     {},
     {"001:1", "002:1"},
     [] {
         EXPECT_EQ(gStores[0].USERBNM, QStringLiteral("本店"));
         EXPECT_EQ(gStores[1].Cams[0].USERCAMNM, QStringLiteral("店頭"));
         EXPECT_EQ(presetTexts(gStores[0].Cams[0].Presets).mid(0, 3),
                   QStringList({QStringLiteral("1 入口全景"), QStringLiteral("2 自動ドア"), "0 "}));
         ASSERT_EQ(gSelTable.size(), 2);
         EXPECT_EQ(gSelTable[1].SELPAGE, 1);
         EXPECT_EQ(gSelTable[1].SELPOS, 3);
         EXPECT_EQ(gSelTable[1].SELBNM, QStringLiteral("駅前店"));
         EXPECT_EQ(gSelTable[0].Presets[1].PRENM, QStringLiteral("入口全景"));
     }},
};

class LoginDocumentTest : public ::testing::TestWithParam<LoadCase> {
protected:
    // The application name is set before each case, as the other account suites do.
    void SetUp() override { gAppName = accounttest::kAppName; }

    dialogs::Script script;
};

TEST_P(LoginDocumentTest, LoadsTheModel) {
    const LoadCase& c = GetParam();
    EXPECT_EQ(LoadLoginDocument(fixture(c.file), accounttest::kShowFaults), c.loads);
    // Compares the element named by each box, in order, with the case's list; an empty list means
    // no box at all.
    expectReadErrors(script, c.errors);
    EXPECT_EQ(storeShape(), c.stores);
    c.check();
}

INSTANTIATE_TEST_SUITE_P(Documents, LoginDocumentTest, ::testing::ValuesIn(kLoadCases),
                         accounttest::FileCaseName());

TEST(LoginDocumentNesting, TensOfThousandsOfLevelsInOneValueFailTheLoadQuietly) {
    dialogs::Script script;
    QByteArray document = fixture("login_stores_aabb.xml");
    const int levels = 60000;
    document.replace("<COMPANYNM>Demo</COMPANYNM>",
                     "<COMPANYNM>" + QByteArray("<a>").repeated(levels) + "Demo" +
                         QByteArray("</a>").repeated(levels) + "</COMPANYNM>");
    // Each level adds 3 bytes for "<a>" and 4 for "</a>", so more than 420000 bytes shows the
    // replace found the COMPANYNM element.
    ASSERT_GT(document.size(), levels * 7);
    EXPECT_FALSE(LoadLoginDocument(document, accounttest::kShowFaults));
    // The deep document fails like a broken one: no model is left and no box is shown.
    EXPECT_TRUE(gStores.isEmpty());
    EXPECT_TRUE(script.boxes.isEmpty());
}

// A second login in the same run sees nothing of the first one.
TEST(LoginDocumentReset, NewLoadStartsFromAnEmptyModel) {
    dialogs::Script script;
    ASSERT_TRUE(LoadLoginDocument(fixture("login_shift_jis.xml"), accounttest::kShowFaults));
    // The lists are built so that the second load can be shown to clear them as well as the model.
    BuildCameraLists();
    ASSERT_FALSE(gCamId.isEmpty());

    ASSERT_TRUE(LoadLoginDocument(fixture("login_no_camera_list.xml"), accounttest::kShowFaults));
    EXPECT_TRUE(gStores.isEmpty());
    EXPECT_TRUE(gSelTable.isEmpty());
    EXPECT_TRUE(gCamId.isEmpty());
    EXPECT_TRUE(gRecCamId.isEmpty());
    EXPECT_EQ(gHasRecCam, 0);

    // A non-zero value set by hand, so that the failed load below is seen to reset gKengen to 0.
    gKengen = 3;
    EXPECT_FALSE(LoadLoginDocument(fixture("login_not_well_formed.xml"), accounttest::kShowFaults));
    EXPECT_EQ(gRecUmu, 0);
    EXPECT_EQ(gSpFlg, 0);
    EXPECT_EQ(gKengen, 0);
    EXPECT_TRUE(script.boxes.isEmpty());
}

} // namespace
