/*
 * Connects one live view's new-window requests to this object and turns each request into a camera
 * command sent through the stored request component.
 */
#include "CEvent.h"

#include "account/CameraCommand.h"
#include "core/Messages.h"
#include "platform/base/HttpTransfer.h"
#include "platform/browser/BrowserView.h"

void CEvent::FirstSet(HttpTransfer* tInet, BrowserView* tWb) {
    m_inet = tInet;
    // A previous view is disconnected first, so calling FirstSet again moves the handler to the
    // new view rather than adding a second connection.
    if (clsWB) {
        disconnect(clsWB, nullptr, this, nullptr);
    }
    clsWB = tWb;
    connect(tWb, &BrowserView::newWindowRequested, this, &CEvent::clsWB_NewWindow);
}

void CEvent::clsWB_NewWindow(const QUrl& url, bool& handled) {
    // Without a request component nothing is sent, and handled stays as it was.
    if (!m_inet) {
        return;
    }
    // The viewer's page carries no account; the view knows the one of its camera.
    const QUrl target = clsWB ? clsWB->withCameraAccount(url) : url;
    if (SendCameraCommand(*m_inet, target.toString())) {
        handled = true;
        return;
    }
    ShowMessage(QStringLiteral("カメラコントロール失敗"), dialogs::Icon::Critical);
}
