/*
 * Reads and writes single keys of a Shift_JIS INI text. Every call decodes the whole contents into
 * lines and scans them from the top, tracking whether the current line lies in the wanted section.
 * stringIn stops at the first matching key, while withString edits the line list and encodes it
 * again with CR LF endings. writeString runs withString inside lockedfile::update, so the read,
 * the edit and the replacement all happen under one lock.
 */
#include "Profile.h"

#include "LockedFile.h"
#include "TextCodec.h"

#include <QFile>
#include <QStringList>

namespace profile {

namespace {

// A file that cannot be opened reads as empty, so readString falls back to its default.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drops the CR before each LF and the one empty item that a final line break leaves, so empty
// contents give no lines at all.
QStringList linesOf(const QByteArray& contents) {
    QStringList lines = textcodec::fromShiftJis(contents).split('\n');
    for (QString& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// The section name when the line is a section header.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = line.trimmed();
    // After trimming, a header needs only a leading bracket and a closing one: "[ Net ] ;x" names
    // "Net", while "[Net" is no header.
    if (t.startsWith('[') && t.contains(']')) {
        return t.mid(1, t.indexOf(']') - 1).trimmed();
    }
    return std::nullopt;
}

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, if the line has one.
std::optional<QString> keyOf(const QString& line) {
    const qsizetype eq = line.indexOf('=');
    // A header such as "[a=b]" is never taken for a key.
    if (eq < 0 || sectionOf(line)) {
        return std::nullopt;
    }
    return line.left(eq).trimmed();
}

} // namespace

QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue) {
    return stringIn(readFile(path), section, key, defaultValue);
}

QString stringIn(const QByteArray& contents, const QString& section, const QString& key,
                 const QString& defaultValue) {
    bool inSection = false;
    // A section named twice is searched in both places, and the first matching key in file order
    // wins.
    for (const QString& line : linesOf(contents)) {
        if (const auto name = sectionOf(line)) {
            inSection = sameName(*name, section);
        } else if (inSection) {
            const auto lineKey = keyOf(line);
            if (lineKey && sameName(*lineKey, key)) {
                // The value is everything after the first '=', trimmed and then cut to
                // kMaxValueLength QChars, not Shift_JIS bytes.
                return line.mid(line.indexOf('=') + 1).trimmed().left(kMaxValueLength);
            }
        }
    }
    return defaultValue;
}

std::optional<ErrorInfo> writeString(const QString& path, const QString& section,
                                     const QString& key, const QString& value) {
    return lockedfile::update(path, [&](const QByteArray& current) {
        return std::optional(withString(current, section, key, value));
    });
}

QByteArray withString(const QByteArray& contents, const QString& section, const QString& key,
                      const QString& value) {
    QStringList lines = linesOf(contents);
    // The key is written trimmed, the value as given.
    const QString entry = key.trimmed() + '=' + value;
    qsizetype sectionEnd = -1; // index after the last line of the wanted section
    bool inSection = false;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = sectionOf(lines[i])) {
            inSection = sameName(*name, section);
            if (inSection) {
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        const auto lineKey = keyOf(lines[i]);
        if (lineKey && sameName(*lineKey, key)) {
            // Only the first matching line is replaced; the loop ends there.
            lines[i] = entry;
            written = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            // sectionEnd follows the section's last non-blank line, so for "[A]","x=1","","[B]" it
            // is 2 and a new key lands before the blank line.
            sectionEnd = i + 1;
        }
    }
    if (!written && sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else if (!written) {
        // With no such section it is appended, so empty contents become
        // "[section]\r\nkey=value\r\n".
        lines << '[' + section + ']' << entry;
    }
    return textcodec::toShiftJis(lines.join("\r\n") + "\r\n");
}

} // namespace profile
