#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class BrowserView;
class HttpTransfer;

// Receives the new-window requests of one live view. A camera's viewer opens its on-picture
// controls as new windows on the camera's command URL; the request is sent as a camera command
// instead, and no window opens unless it failed.
class CEvent : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Stores the request component and starts receiving the requests of the view.
    void FirstSet(HttpTransfer* tInet, BrowserView* tWb);

public slots:
    // The engine gives no posted data with a new-window request, so the URL is sent as it is,
    // with the account of the view's camera when it points at that camera. handled is set when
    // the command went out; otherwise the user sees "カメラコントロール失敗" and the window opens.
    void clsWB_NewWindow(const QUrl& url, bool& handled);

private:
    QPointer<BrowserView> clsWB;
    HttpTransfer* m_inet = nullptr;
};
