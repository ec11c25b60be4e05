#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>

namespace videoexport {

// The size of a gap picture when the export has no picture of its own yet to take it from: that
// of the service's recordings.
inline constexpr QSize kGapPictureSize{320, 240};

// The picture that stands for a stretch of a recording without video, from "from" up to "to":
// "録画なし" and the stretch's times on grey, as a JPEG of the given size.
QByteArray gapPicture(QSize size, const QDateTime& from, const QDateTime& to);

} // namespace videoexport
