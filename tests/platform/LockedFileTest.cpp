#include "platform/base/LockedFile.h"
#include "OrdinaryUserFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testsupport::OrdinaryUserFiles;

class LockedFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("LRec.log"); }
    QByteArray raw() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeRaw(const QByteArray& bytes) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static lockedfile::Change appending(const QByteArray& line) {
        return [line](const QByteArray& current) { return std::optional(current + line); };
    }
    QTemporaryDir dir;
};

TEST_F(LockedFileTest, AChangeSeesTheCurrentContentsAndReplacesThem) {
    ASSERT_FALSE(lockedfile::update(path(), appending("a\r\n")));
    ASSERT_FALSE(lockedfile::update(path(), appending("b\r\n")));
    EXPECT_EQ(raw(), "a\r\nb\r\n");
    // A change of nothing leaves the file as it is, and makes none.
    ASSERT_FALSE(lockedfile::update(path(), [](const QByteArray&) { return std::nullopt; }));
    EXPECT_EQ(raw(), "a\r\nb\r\n");
    ASSERT_FALSE(
        lockedfile::update(dir.filePath("none"), [](const QByteArray&) { return std::nullopt; }));
    EXPECT_FALSE(QFile::exists(dir.filePath("none")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({lockedfile::kLockName, "LRec.log"}));
}

// A file that exists but cannot be read is not taken for an empty one: replacing it with one
// change would lose everything else it holds.
// Both ways of writing leave the whole new contents under the name, the file's permissions as
// they were (a new file's from the umask), and no temporary file beside it.
TEST_F(LockedFileTest, AReplacementWithOrWithoutForcingKeepsThePermissionsAndNoTemporaryFile) {
    for (const lockedfile::Sync sync : {lockedfile::Sync::Now, lockedfile::Sync::Later}) {
        SCOPED_TRACE(sync == lockedfile::Sync::Now ? "now" : "later");
        QFile::remove(path());
        const mode_t mask = ::umask(022);
        ASSERT_FALSE(lockedfile::replace(path(), "new\r\n", sync));
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &made), 0);
        EXPECT_EQ(made.st_mode & 0777, 0644u);
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
        ASSERT_FALSE(lockedfile::update(path(), appending("more\r\n"), sync));
        ::umask(mask);
        EXPECT_EQ(raw(), "new\r\nmore\r\n");
        struct stat kept {};
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 0777, 0640u);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Inet.lock", "LRec.log"}));
        EXPECT_FALSE(lockedfile::syncToDisk(path()));
    }
    EXPECT_TRUE(lockedfile::syncToDisk(dir.filePath("missing")));
}

TEST_F(LockedFileTest, AFileThatCannotBeReadIsKept) {
    writeRaw("line 1\r\nline 2\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path()), 0200), 0);
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()), OrdinaryUserFiles::user(), -1), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path()), OrdinaryUserFiles::user(), -1), 0);
    std::optional<ErrorInfo> error;
    {
        OrdinaryUserFiles ordinary;
        error = lockedfile::update(path(), appending("line 3\r\n"));
    }
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->description.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(path()), 0600), 0);
    EXPECT_EQ(raw(), "line 1\r\nline 2\r\n");
}

// While another process holds the folder's lock, a change waits, then gives up with an error
// naming the lock and leaves the file alone; once the lock is free, it goes through.
TEST_F(LockedFileTest, AChangeWaitsForTheLockOfAnotherProcess) {
    writeRaw("kept\r\n");
    QProcess holder;
    holder.start("flock", {dir.filePath(lockedfile::kLockName), "sh", "-c", "echo held; read x"});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput(), "held\n");

    const auto error = lockedfile::update(path(), appending("lost\r\n"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description.contains(lockedfile::kLockName))
        << error->description.toStdString();
    EXPECT_EQ(raw(), "kept\r\n");

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_FALSE(lockedfile::update(path(), appending("added\r\n")));
    EXPECT_EQ(raw(), "kept\r\nadded\r\n");
}

} // namespace
