/*
 * Builds the HTML pages of the camera views. servicePage looks a camera up in the database and
 * reads the page name: its last letter picks the store or global address, and the rest picks a
 * sound page or a live page at a size from livePageSize. imageViewerPage builds the camera's own
 * viewer, with the stream image and pan, tilt and zoom buttons. Every page starts with pageHead,
 * and the camera name, the address and the quality pass through escapeMarkup before they reach the
 * markup.
 */
#include "LivePages.h"

#include "common/Markup.h"
#include "store/Database.h"

#include <array>
#include <utility>

namespace demo {
namespace {

// This gives the Resolution parameter's form: QSize(320, 240) becomes "320x240".
std::string sizeText(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The title is escaped here, but the style goes in raw, so it must come from the code.
std::string pageHead(const std::string& title, const std::string& style) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n<title>" +
           escapeMarkup(title) + "</title>\n<style>\n" + style + "</style>\n</head>\n";
}

// The camera's own viewer in a frame: the browser asks for the camera's account for a frame
// from another site (an image would get no chance to), and the page completes once the viewer's
// first frame is in.
std::string livePage(const std::string& title, const std::string& origin, QSize size) {
    const std::string width = std::to_string(size.width());
    const std::string height = std::to_string(size.height());
    // The frame's CSS size is capped at the viewport, so a smaller window shows a smaller frame.
    // The "&amp;" in the src attribute is how markup writes "&", and the browser decodes it back.
    return pageHead(title,
                    "html, body { margin: 0; padding: 0; overflow: hidden; background: #000; }\n"
                    "iframe { display: block; border: 0; width: " +
                        width + "px; height: " + height +
                        "px; max-width: 100vw; max-height: 100vh; }\n") +
           "<body>\n<iframe id=\"live\" src=\"" + escapeMarkup(origin) +
           "/ImageViewer?Mode=Motion&amp;Resolution=" + sizeText(size) +
           "&amp;Quality=Motion\" width=\"" + width + "\" height=\"" + height +
           "\" scrolling=\"no\"></iframe>\n</body>\n</html>\n";
}

// With preload none, the browser does not request the audio stream until the user plays it.
std::string soundPage(const std::string& title, const std::string& origin) {
    return pageHead(title, "body { margin: 4px; font-family: sans-serif; font-size: 12px; }\n"
                           "audio { width: 100%; }\n") +
           "<body>\n<audio id=\"sound\" controls preload=\"none\" src=\"" + escapeMarkup(origin) +
           "/nphAudio\"></audio>\n</body>\n</html>\n";
}

} // namespace

std::optional<QSize> livePageSize(int kind) {
    static constexpr std::array<std::pair<int, QSize>, 3> sizes = {{
        {1, QSize(640, 480)},
        {4, QSize(320, 240)},
        {16, QSize(240, 180)},
    }};
    for (const auto& [known, size] : sizes) {
        if (known == kind) {
            return size;
        }
    }
    return std::nullopt;
}

std::optional<std::string> servicePage(Database& db, const std::string& cameraId,
                                       const std::string& name) {
    // The name needs at least two characters so that the kind is not empty. "4G" gives the global
    // address and kind "4"; "SOUNDL" gives the store address and kind "SOUND".
    if (name.size() < 2 || (name.back() != 'L' && name.back() != 'G')) {
        return std::nullopt;
    }
    const bool local = name.back() == 'L';
    const std::string kind = name.substr(0, name.size() - 1);
    // The columns are read by position below: 0 name, 1 store address, 2 global address, 3 port.
    // When a camid has several rows, the lowest cid wins.
    const auto rows = db.rows("SELECT name, url, gurl, port FROM cameras WHERE camid = ? "
                              "ORDER BY cid LIMIT 1",
                              {cameraId});
    if (rows.empty()) {
        return std::nullopt;
    }
    const Row& camera = rows.front();
    const std::string& host = local ? camera[1] : camera[2];
    // Either page variant fails here when its chosen address is empty.
    if (host.empty()) {
        return std::nullopt;
    }
    const std::string origin = "http://" + host + ":" + camera[3];
    const std::string title =
        camera[0] + " (" + cameraId + ") " + (local ? "ローカル" : "グローバル");
    if (kind == "SOUND") {
        return soundPage("音声 " + title, origin);
    }
    // The kind is compared with decimal text, so "04" matches nothing. Dereferencing livePageSize
    // cannot fail here, because this list and its table hold the same three kinds.
    for (const int known : {1, 4, 16}) {
        if (kind == std::to_string(known)) {
            return livePage("ライブ " + title, origin, *livePageSize(known));
        }
    }
    return std::nullopt;
}

std::string imageViewerPage(const std::string& cameraName, QSize size, const std::string& quality) {
    struct Button {
        const char* direction;
        const char* label;
        const char* title;
        const char* place;
    };
    // Each button's direction becomes the Direction value of the control URL. place is its
    // absolute position on the picture, and label is already markup.
    static constexpr std::array<Button, 6> buttons = {{
        {"TiltUp", "&#9650;", "上", "left: calc(50% - 12px); top: 14%;"},
        {"TiltDown", "&#9660;", "下", "left: calc(50% - 12px); bottom: 14%;"},
        {"PanLeft", "&#9664;", "左", "left: 4%; top: calc(50% - 12px);"},
        {"PanRight", "&#9654;", "右", "right: 4%; top: calc(50% - 12px);"},
        {"ZoomTele", "+", "ズームイン", "right: 4%; top: 14%;"},
        {"ZoomWide", "&minus;", "ズームアウト", "right: calc(4% + 28px); top: 14%;"},
    }};
    std::string page =
        pageHead(cameraName,
                 "body { margin: 0; overflow: hidden; background: #000; }\n"
                 "#view { position: relative; width: " +
                     std::to_string(size.width()) + "px; height: " + std::to_string(size.height()) +
                     "px; max-width: 100vw; max-height: 100vh; }\n"
                     "#view img { display: block; width: 100%; height: 100%; }\n"
                     ".ctl { position: absolute; width: 24px; height: 24px; padding: 0; "
                     "border: 0; border-radius: 4px; background: rgba(0, 0, 0, 0.45); "
                     "color: #fff; font-size: 14px; cursor: pointer; }\n"
                     ".ctl:hover { background: rgba(0, 0, 0, 0.75); }\n");
    // command opens the control URL in a 1x1 window. The stream and control URLs are relative, so
    // they go to whatever origin serves this page.
    page += "<body>\n<script>\nfunction command(direction) {\n"
            "    window.open('/nphControlCamera?Direction=' + direction, '_blank', "
            "'width=1,height=1');\n}\n</script>\n<div id=\"view\">\n<img "
            "src=\"/nphMotionJpeg?Resolution=" +
            sizeText(size) + "&amp;Quality=" + escapeMarkup(quality) + "\" width=\"" +
            std::to_string(size.width()) + "\" height=\"" + std::to_string(size.height()) +
            "\" alt=\"\">\n";
    // The button fields are constants from the table above, so they are inserted without escaping.
    for (const Button& button : buttons) {
        page += std::string("<button class=\"ctl\" style=\"") + button.place + "\" title=\"" +
                button.title + "\" onclick=\"command('" + button.direction + "')\">" +
                button.label + "</button>\n";
    }
    return page + "</div>\n</body>\n</html>\n";
}

} // namespace demo
