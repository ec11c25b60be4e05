#pragma once

#include <QByteArray>
#include <QString>

class BrowserView;
class HttpTransfer;
class QWidget;

// The live pages of a camera: which page of the service a view shows, the camera's sound, the
// page the single view writes itself for the picture quality, and the waits for a page.

// A camera query or command is in flight; a second one does nothing meanwhile.
extern bool gCamCmdBusy;

// Shows the service live page of gSelTable row index in browser, for the live screen form
// (its name gives the page kind). On the single view it also sets the form's lblHOME, hides
// its sound view and shows the sound page when the camera's audio output is on. The view
// answers the camera's challenge with the camera's account. Returns at once; the caller waits.
void ShowCameraPage(int index, BrowserView* browser, QWidget* form);
// The same with the site suffix ("L" or "G") already decided, as the multi views decide it for
// all their tiles at once.
void ShowCameraPage(int index, BrowserView* browser, QWidget* form, const QString& suffix);
// Sends command to camera index with the administrator account; the reply in reply. A failed
// request shows "カメラコントロール失敗". Does nothing while gCamCmdBusy is set.
void SendCameraQuery(HttpTransfer& inet, const QString& command, int index, QString& reply);

// The page the single view writes for a picture quality: a frameset around the camera's viewer
// at viewerUrl, sized by resolution ("640x480"), Shift_JIS text with CR LF line ends.
QByteArray LivePageText(const QString& viewerUrl, const QString& resolution);
// The viewer of the camera of gSelTable row index at quality ("Motion", "Standard",
// "Clarity"), without the account: the view answers the camera's challenge instead.
QString ViewerUrl(int index, const QString& quality);
// Where the page of camera camId is written: the program's html folder + camId + "_LIVE.html".
QString LivePagePath(const QString& camId);

// Waits for the view's page: at most 5 seconds while it is busy, then at most 5 seconds until
// its document is complete; user-interface events run meanwhile. With navError, the wait also
// ends as soon as *navError is set. A view deleted meanwhile ends the wait too.
void WaitForPage(BrowserView* browser, const bool* navError);
// The wait of the multi views: without the navigation-error exit.
void WaitPageComplete(BrowserView* browser);
