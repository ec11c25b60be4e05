#pragma once

#include <QObject>
#include <QVideoWidget>
#include <initializer_list>
#include <vector>

class ZoomOverlay;

// The digital zoom of video widgets lying on top of each other in one host (the host is what
// the zoom covers, also in full screen): a ZoomOverlay fed with the frames of whichever of them
// is shown while the picture is zoomed. The zoom belongs to the host, not to a video, so it
// holds while the videos swap and while the host goes to full screen and back.
class VideoZoom : public QObject {
    Q_OBJECT

public:
    VideoZoom(QWidget* host, std::initializer_list<QVideoWidget*> videos);

    ZoomOverlay* overlay() const { return m_overlay; }

private:
    void showFrameOf(QVideoWidget* video);
    // A video widget draws its frames in a window of its own, which lies above every widget
    // painted over it; while zoomed those windows are hidden (the frames still arrive) and the
    // overlay paints the picture instead.
    void showVideoSurfaces(bool show);

    ZoomOverlay* m_overlay;
    std::vector<QVideoWidget*> m_videos;
};
