/*
 * Lays one ZoomOverlay over the host and lets it watch the input of every video. While the picture
 * is zoomed, the overlay is fed pictures made from the frames of whichever video is visible. On
 * zoomChanged, the videos' native surfaces are hidden while the factor exceeds 1; at 1 they show
 * again and the overlay's picture is cleared.
 */
#include "VideoZoom.h"

#include "platform/gui/ZoomOverlay.h"

#include <QVideoFrame>
#include <QVideoSink>

VideoZoom::VideoZoom(QWidget* host, std::initializer_list<QVideoWidget*> videos)
    : QObject(host), m_overlay(new ZoomOverlay(host)), m_videos(videos) {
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
        showVideoSurfaces(factor <= 1.0);
        if (factor <= 1.0) {
            m_overlay->setPicture(QImage());
            return;
        }
        // On entering zoom the overlay has no picture yet, so every video is tried; showFrameOf
        // skips hidden ones, so the visible video's current frame fills it.
        if (m_overlay->picture().isNull()) {
            for (QVideoWidget* video : m_videos) {
                showFrameOf(video);
            }
        }
    });
}

void VideoZoom::showVideoSurfaces(bool show) {
    for (QVideoWidget* video : m_videos) {
        for (QWidget* surface : video->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (surface->inherits("QWindowContainer")) {
                surface->setVisible(show);
            }
        }
    }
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
