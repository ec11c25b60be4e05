#include "VideoZoom.h"

#include "platform/gui/ZoomOverlay.h"

#include <QGuiApplication>
#include <QVideoFrame>
#include <QVideoSink>

VideoZoom::VideoZoom(QWidget* host, std::initializer_list<QVideoWidget*> videos)
    : QObject(host), m_overlay(new ZoomOverlay(host)), m_videos(videos) {
    // A video is drawn in a window of its own; the overlay needs one too to lie above it. The
    // offscreen platform has no windows within windows (nothing is drawn beneath the overlay
    // there), and its backing store fails on a painted one that changes parent (full screen).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        m_overlay->setAttribute(Qt::WA_NativeWindow);
    }
    for (QVideoWidget* video : m_videos) {
        m_overlay->watchInput(video);
        // Frames are turned into pictures only while zoomed, and only those of the shown video.
        connect(video->videoSink(), &QVideoSink::videoFrameChanged, this, [this, video] {
            if (m_overlay->zoom().zoomed()) {
                showFrameOf(video);
            }
        });
    }
    connect(m_overlay, &ZoomOverlay::zoomChanged, this, [this](double factor) {
        if (factor <= 1.0) {
            m_overlay->setPicture(QImage());
            return;
        }
        if (m_overlay->picture().isNull()) {
            for (QVideoWidget* video : m_videos) {
                showFrameOf(video);
            }
        }
    });
}

void VideoZoom::showFrameOf(QVideoWidget* video) {
    if (!video->isVisible()) {
        return;
    }
    const QImage picture = video->videoSink()->videoFrame().toImage();
    if (!picture.isNull()) {
        m_overlay->setPicture(picture);
    }
}
