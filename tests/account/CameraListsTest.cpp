/*
 * Checks that BuildCameraLists turns the store and camera model filled by LoadLoginDocument into
 * flat, one-based lists. The camera ID, store and name lists cover every camera, and a second
 * group of lists covers only the recordable cameras. Each parameter case loads one fixture, builds
 * the lists and compares each list, read from 1 to size(), with its expected values. Two further
 * tests check that a list number leads back through gCamStore and gCamIdx to the untrimmed model
 * record, and that building twice replaces the lists rather than appending to them.
 */
#include "account/CameraLists.h"
#include "AccountFixtures.h"
#include "account/SessionModel.h"

#include <gtest/gtest.h>

namespace {

// Entries 1 to size() of a flat list, read by number.
template <typename T> QList<T> byNumber(const OneBasedList<T>& list) {
    QList<T> entries;
    // The loop runs from 1 through size() inclusive because the lists are indexed from 1; index 0
    // is never read.
    for (qsizetype n = 1; n <= list.size(); ++n) {
        entries.append(list[n]);
    }
    return entries;
}

// Each case holds the expected contents of the flat lists, and the lists of one case run in
// parallel. Entry k of stores and indexes is a 0-based position in gStores and in that store's
// Cams.
struct ListCase {
    const char* file;
    QStringList bids, ids, storeNames, names;
    QList<qint16> stores, indexes;
    QStringList recIds, recStoreNames, recNames;
    // The expected gHasRecCam: 1 in the cases whose recorded lists are non-empty, 0 in the one
    // case with none.
    qint16 hasRecorded;
};

// gtest prints a failing parameter through this, so a failure names only the fixture file.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.file;
}

const ListCase kListCases[] = {
    // Padded values are trimmed; only USERRECMODE 1 is recordable.
    {"lists_trimmed.xml",
     {"A", "A", "B"},
     {"C1", "C2", "C3"},
     {"Main", "Main", "Depot"},
     {"Gate", "Office", "Dock"},
     {0, 0, 1},
     {0, 1, 0},
     {"C1", "C3"},
     {"Main", "Depot"},
     {"Gate", "Dock"},
     1},
    {"lists_none_recordable.xml",
     {"A", "B"},
     {"C1", "C2"},
     {"Store A", "Store B"},
     {"Camera C1", "Camera C2"},
     {0, 1},
     {0, 0},
     {},
     {},
     {},
     0},
    // A store split by another store's rows is two stores.
    {"login_stores_aba.xml",
     {"A", "B", "A"},
     {"C1", "C2", "C3"},
     {"Store A", "Store B", "Store A"},
     {"Camera C1", "Camera C2", "Camera C3"},
     {0, 1, 2},
     {0, 0, 0},
     {"C1", "C2", "C3"},
     {"Store A", "Store B", "Store A"},
     {"Camera C1", "Camera C2", "Camera C3"},
     1},
};

class CameraListsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CameraListsTest, FollowStoresAndCamerasInOrder) {
    const ListCase& c = GetParam();
    dialogs::Script script;
    // ASSERT ends the case when the fixture does not load, because the list checks would then
    // compare against an empty model.
    ASSERT_TRUE(LoadLoginDocument(accounttest::fixture(c.file), accounttest::kShowFaults));
    BuildCameraLists();

    EXPECT_EQ(byNumber(gCamBid), c.bids);
    EXPECT_EQ(byNumber(gCamId), c.ids);
    EXPECT_EQ(byNumber(gCamBnm), c.storeNames);
    EXPECT_EQ(byNumber(gCamNm), c.names);
    EXPECT_EQ(byNumber(gCamStore), c.stores);
    EXPECT_EQ(byNumber(gCamIdx), c.indexes);
    EXPECT_EQ(byNumber(gRecCamId), c.recIds);
    EXPECT_EQ(byNumber(gRecCamBnm), c.recStoreNames);
    EXPECT_EQ(byNumber(gRecCamNm), c.recNames);
    EXPECT_EQ(gHasRecCam, c.hasRecorded);
    // Building the lists must not show any message box for these documents.
    EXPECT_TRUE(script.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Documents, CameraListsTest, ::testing::ValuesIn(kListCases),
                         accounttest::FileCaseName());

// The lists point back into the model; the model itself keeps the texts as sent.
TEST(CameraLists, NumberLeadsToTheUntrimmedRecord) {
    dialogs::Script script;
    ASSERT_TRUE(
        LoadLoginDocument(accounttest::fixture("lists_trimmed.xml"), accounttest::kShowFaults));
    BuildCameraLists();
    // For lists_trimmed.xml, number 2 has store 0 and camera 1. That leads to the record whose ID
    // still carries its leading space, while gCamId[2] holds the trimmed "C2".
    const CameraEntry& second = gStores[gCamStore[2]].Cams[gCamIdx[2]];
    EXPECT_EQ(second.USERCAMID, " C2");
    // Number 3 has store 1, the "Depot" store, whose name in the model keeps its trailing spaces.
    EXPECT_EQ(gStores[gCamStore[3]].USERBNM, "Depot  ");
}

// Building twice gives the same lists, not doubled ones.
TEST(CameraLists, RebuildReplacesTheLists) {
    dialogs::Script script;
    ASSERT_TRUE(
        LoadLoginDocument(accounttest::fixture("lists_trimmed.xml"), accounttest::kShowFaults));
    BuildCameraLists();
    BuildCameraLists();
    // The fixture has three cameras, two of them recordable. Appending on the second build would
    // give 6 and 4.
    EXPECT_EQ(gCamId.size(), 3);
    EXPECT_EQ(gRecCamId.size(), 2);
}

} // namespace
