/*
 * Produces the HTML player page for one local recording. WritePlayerPage reads the shipped
 * template as UTF-8, and FillPlayerPage normalises its line endings and substitutes the
 * recording's values. The result then replaces LRec.html in the program folder through a locked
 * replace.
 */
#include "PlayerPage.h"

#include "platform/base/LockedFile.h"
#include "platform/base/ProgramServices.h"

#include <QFile>
#include <QTextStream>
#include <utility>

QString playerTemplatePath() {
    return program::shippedFilePath(QStringLiteral("LRectmp.html"));
}

QString playerPagePath() {
    return program::programPath(QStringLiteral("LRec.html"));
}

QString FillPlayerPage(const QString& templateText, const LocalRecording& recording) {
    QString page;
    QString text = templateText;
    // Reading line by line drops whatever line endings the template had, so every line, the last
    // included, ends in CR LF.
    QTextStream lines(&text, QIODevice::ReadOnly);
    QString line;
    while (lines.readLineInto(&line)) {
        page += line + QStringLiteral("\r\n");
    }
    QString folder = recording.Folder;
    QString end = recording.End;
    folder.replace(u'\\', u'/');
    end.replace(u'\\', u'/');
    const QString& start = recording.Start;
    // A 12-character start splits into the pieces at characters 1-2 through 9-10, then 11-12. A
    // shorter start leaves some pieces empty, and right(2) may repeat characters that an earlier
    // piece already used.
    const std::pair<const char*, QString> values[] = {
        {"aaaaaaaaaa", folder},
        {"bbbbbbbbbb", QString::number(recording.Pictures)},
        {"cccccccccc", QString::number(recording.Rate)},
        {"dddddddddd", start.mid(0, 2)},
        {"eeeeeeeeee", start.mid(2, 2)},
        {"ffffffffff", start.mid(4, 2)},
        {"gggggggggg", start.mid(6, 2)},
        {"hhhhhhhhhh", start.mid(8, 2)},
        {"iiiiiiiiii", start.right(2)},
        {"jjjjjjjjjj", end}};
    for (const auto& [placeholder, value] : values) {
        // Each value is HTML-escaped. The apostrophe, which toHtmlEscaped leaves alone, becomes
        // &#39;, so a value can also sit inside single-quoted attributes.
        page.replace(QLatin1String(placeholder),
                     value.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;")),
                     Qt::CaseSensitive);
    }
    return page;
}

std::optional<ErrorInfo> WritePlayerPage(const LocalRecording& recording) {
    QFile templateFile(playerTemplatePath());
    if (!templateFile.open(QIODevice::ReadOnly)) {
        return ErrorInfo{templateFile.error(), templateFile.errorString() + QStringLiteral(": ") +
                                                   templateFile.fileName()};
    }
    const QString templateText = QString::fromUtf8(templateFile.readAll());
    const QString page = FillPlayerPage(templateText, recording) + QStringLiteral("\r\n");
    return lockedfile::replace(playerPagePath(), page.toUtf8());
}
