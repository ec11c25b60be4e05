#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh program folder for one test: KANSHIRO_PROGRAM_DIR points at it while it lives.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes a file of the folder (Shift_JIS with CR LF line ends when asked for text).
    void write(const QString& name, const QString& text) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
