/*
 * Puts the shipped logo.jpg into the label; a missing file and a file QPixmap cannot load give
 * different errors, and either leaves the label unchanged.
 */
#include "LoadLogo.h"

#include "platform/base/ProgramServices.h"

#include <QFile>
#include <QPixmap>

std::optional<ErrorInfo> LoadLogo(QLabel* logoImage) {
    const QString path = program::shippedFilePath(QStringLiteral("logo.jpg"));
    if (!QFile::exists(path)) {
        return ErrorInfo{53, QStringLiteral("ファイルが見つかりません。: ") + path};
    }
    QPixmap picture;
    if (!picture.load(path)) {
        return ErrorInfo{481, QStringLiteral("ピクチャが不正です。: ") + path};
    }
    logoImage->setPixmap(picture);
    return std::nullopt;
}
