#include "WidgetDialogs.h"

#include "platform/base/Waits.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <algorithm>

namespace dialogs {

namespace {

QMessageBox::Icon toQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Room a box needs beside its text: title bar, margins and the row of buttons; and beside it:
// icon and margins.
constexpr int kBoxChromeHeight = 200;
constexpr int kBoxChromeWidth = 150;
// A box up to half the screen, and at most this wide, shows its text unwrapped; the text is
// wrapped here to fit that, so the box lays it out as it comes.
constexpr int kBoxSoftWidthLimit = 500;
constexpr int kMinTextLines = 3;
constexpr QChar kEllipsis = u'\u2026';

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Drops characters from the end of line until the ellipsis fits behind it, then adds it.
void endWithEllipsis(QString& line, const QFontMetrics& metrics, int maxWidth) {
    const int ellipsisWidth = metrics.horizontalAdvance(kEllipsis);
    while (!line.isEmpty() && metrics.horizontalAdvance(line) + ellipsisWidth > maxWidth) {
        line.chop(line.back().isLowSurrogate() && line.size() > 1 ? 2 : 1);
    }
    line += kEllipsis;
}

// The text in at most maxLines lines of at most maxWidth pixels: a longer line is wrapped at the
// character that would pass the width, and what does not fit in the lines is replaced by an
// ellipsis. Only the part that is kept is ever measured, so a text of megabytes costs no more
// than a screenful.
QString fitText(const QString& text, const QFontMetrics& metrics, int maxWidth, int maxLines) {
    QStringList lines{QString()};
    int width = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isLineBreak(text[i])) {
            if (lines.size() == maxLines) {
                break;
            }
            i += QStringView(text).mid(i, 2) == u"\r\n" ? 2 : 1;
            lines.append(QString());
            width = 0;
            continue;
        }
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString unit = text.mid(i, length);
        const int advance = metrics.horizontalAdvance(unit);
        if (width + advance > maxWidth && !lines.last().isEmpty()) {
            if (lines.size() == maxLines) {
                break;
            }
            lines.append(QString());
            width = 0;
        }
        lines.last() += unit;
        width += advance;
        i += length;
    }
    if (i < text.size()) {
        endWithEllipsis(lines.last(), metrics, maxWidth);
    }
    return lines.join(u'\n');
}

} // namespace

bool useJapaneseToolkitTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

std::unique_ptr<QMessageBox> buildMessageBox(const Box& box) {
    auto shown = std::make_unique<QMessageBox>(toQtIcon(box.icon), box.title, QString(),
                                               toQtButtons(box.buttons));
    shown->setTextFormat(Qt::PlainText);
    const QWidget* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label ? label->font() : shown->font());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int maxWidth = std::min(screen.width() / 2, kBoxSoftWidthLimit) - kBoxChromeWidth;
    const int maxHeight = screen.height() - kBoxChromeHeight;
    // Characters the font lacks come from fallback fonts whose lines may be taller, so the lines
    // as laid out decide: fewer of them while they do not fit.
    int lines = std::max(kMinTextLines, maxHeight / metrics.lineSpacing());
    for (;;) {
        shown->setText(fitText(box.text, metrics, maxWidth, lines));
        const int height = label ? label->sizeHint().height() : 0;
        if (height <= maxHeight || lines == kMinTextLines) {
            break;
        }
        lines = std::max(kMinTextLines, std::min(lines - 1, lines * maxHeight / height));
    }
    return shown;
}

Answer WidgetPresenter::msgBox(const Box& box) {
    const auto shown = buildMessageBox(box);
    const waits::Scope waiting; // timers keep firing while the box is open
    switch (shown->exec()) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

QString WidgetPresenter::pickFolder(const QString& prompt, const QString& startFolder) {
    const waits::Scope waiting;
    return QFileDialog::getExistingDirectory(nullptr, prompt, startFolder);
}

QString WidgetPresenter::pickSaveFile(const QString& title, const QString& suggestedPath,
                                      const QString& filter) {
    const waits::Scope waiting;
    return QFileDialog::getSaveFileName(nullptr, title, suggestedPath, filter);
}

void WidgetPresenter::openInNewBrowserWindow(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace dialogs
