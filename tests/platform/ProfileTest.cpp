/*
 * Tests the profile functions against a real file in a temporary folder. The fixture writes
 * hand-made text as Shift_JIS bytes and reads back the raw bytes, so each test can check both what
 * readString finds and the exact bytes writeString leaves. Names match without regard to case or
 * surrounding spaces, and long values are cut. Writes create the file and section, and keep every
 * unrelated line.
 */
#include "platform/base/Profile.h"
#include "platform/base/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    // Every test uses this one name inside its own temporary folder, so tests never see each
    // other's files.
    QString path() const { return dir.filePath("Inet.ini"); }
    void writeRaw(const QString& text) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(textcodec::toShiftJis(text));
    }
    // An unreadable file reads as empty bytes, so a byte comparison fails rather than stopping the
    // test.
    QByteArray raw() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(ProfileTest, KeysAndSectionsMatchWithoutCaseOrSpaces) {
    // The earlier [other] section holds the same key with another value, so a match must come from
    // the right section. The spaces inside the brackets and around the equals sign must be
    // trimmed.
    writeRaw("[other]\r\nCID=wrong\r\n [ system ] \r\n  cid  =  VQR1 \r\nNAME=監視\r\n");
    EXPECT_EQ(profile::readString(path(), "SYSTEM", "CID", "ERROR"), "VQR1");
    EXPECT_EQ(profile::readString(path(), "SYSTEM", "name", "ERROR"), "監視");
    EXPECT_EQ(profile::readString(path(), "SYSTEM", "MISSING", "ERROR"), "ERROR");
    EXPECT_EQ(profile::readString(dir.filePath("none.ini"), "SYSTEM", "CID", "d"), "d");
}

TEST_F(ProfileTest, ValuesAreCutAt254Characters) {
    writeRaw("[SYSTEM]\r\nLONG=" + QString(300, 'x') + "\r\n");
    EXPECT_EQ(profile::readString(path(), "SYSTEM", "LONG", {}).size(), profile::kMaxValueLength);
}

TEST_F(ProfileTest, WritingCreatesTheFileInShiftJisWithCrLf) {
    // writeString gives a value that tests false on success and, on failure, carries a
    // description.
    ASSERT_FALSE(profile::writeString(path(), "SYSTEM", "CID", "VQR会社"));
    EXPECT_EQ(raw(), "[SYSTEM]\r\nCID=" + textcodec::toShiftJis("VQR会社") + "\r\n");
}

TEST_F(ProfileTest, WritingKeepsEveryOtherLine) {
    writeRaw("; comment\r\n[SYSTEM]\r\nSERVERHOME=http://127.0.0.1/\r\n cid = old\r\n\r\n"
             "[OTHER]\r\nA=1\r\n");
    ASSERT_FALSE(profile::writeString(path(), "system", "CID", "new"));
    ASSERT_FALSE(profile::writeString(path(), "SYSTEM", "LRECDIR", "/rec"));
    ASSERT_FALSE(profile::writeString(path(), "THIRD", "B", "2"));
    EXPECT_EQ(raw(), "; comment\r\n[SYSTEM]\r\nSERVERHOME=http://127.0.0.1/\r\nCID=new\r\n"
                     "LRECDIR=/rec\r\n\r\n[OTHER]\r\nA=1\r\n[THIRD]\r\nB=2\r\n");
}

TEST_F(ProfileTest, AnUnwritableFileIsAnError) {
    const auto error = profile::writeString(dir.filePath("missing/Inet.ini"), "SYSTEM", "CID", "x");
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->description.isEmpty());
}

} // namespace
