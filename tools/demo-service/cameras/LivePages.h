#pragma once

#include <QSize>
#include <optional>
#include <string>

namespace demo {

class Database;

// The picture size of the service's live pages of a kind: 1 (single view), 4 (4- and 9-camera
// views) or 16; nothing for another kind.
std::optional<QSize> livePageSize(int kind);

// The service's page "html/" + camera ID + "/" + name + ".html" for a camera of the database:
// the live pages 1L, 1G, 4L, 4G, 16L, 16G and the sound pages SOUNDL, SOUNDG. "L" pages reach
// the camera at its store address, "G" pages at its global address. A live page frames the
// camera's viewer at the kind's size. They hold no account: the browser answers the camera's
// challenge. Nothing for an unknown camera or page, or an "L" page
// of a camera without a store address.
std::optional<std::string> servicePage(Database& db, const std::string& cameraId,
                                       const std::string& name);

// The camera's own viewer page: its stream at the size and quality (smaller in a smaller window),
// with small buttons on the picture that open the camera's command URLs in a new window, as
// camera viewers do.
std::string imageViewerPage(const std::string& cameraName, QSize size, const std::string& quality);

} // namespace demo
