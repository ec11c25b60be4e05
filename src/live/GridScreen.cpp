/*
 * Base of the 4-, 9- and 16-camera screens. The constructor builds the background and the page
 * buttons and wires each page button's click. The subclass constructor then calls setUpTiles and
 * Form_Load, which fills the grid for gCurPage. A page click refills the grid for that page, and a
 * click on a tile's title or picture opens the single view at that tile's position. Switches and
 * logout first pass RefuseCommand. A switch releases the browsers and refills the grid if the
 * target cannot be shown.
 */
#include "GridScreen.h"

#include "CEvent.h"
#include "CameraGrid.h"
#include "LiveControls.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/ViewState.h"
#include "platform/browser/BrowserStage.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"
#include "session/Logout.h"

#include <QApplication>
#include <QScopedValueRollback>

GridScreen::GridScreen(const char* name, int n, int pageTop)
    : QWidget(nullptr), m_pageTop(pageTop), m_n(n) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Kanshiro Monitaring"));
    setFixedSize(1024, 768);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    LIVEBASEorg->setPixmap(picture(QStringLiteral("LIVEBASEorg")));
    // Each of the 20 pages gets its three looks; only imgPage_page reacts to clicks, with
    // imgPage_Click(page).
    for (int page = 0; page < kPages; ++page) {
        imgPage[page]->setPixmap(picture(QStringLiteral("imgPage_%1").arg(page)));
        imgOn[page]->setPixmap(picture(QStringLiteral("imgOn_%1").arg(page)));
        imgNoPage[page]->setPixmap(picture(QStringLiteral("imgNoPage_%1").arg(page)));
        connect(imgPage[page], &Label::clicked, this, [this, page] { imgPage_Click(page); });
    }
}

// "imgOn_3" gives the resource ":/live/imgOn_3.svg"; a name with no such resource gives a null
// pixmap.
QPixmap GridScreen::picture(const QString& name) {
    return QPixmap(QStringLiteral(":/live/") + name + QStringLiteral(".svg"));
}

// The tiles' new-window receivers are children of the screen and go with it.
GridScreen::~GridScreen() = default;

void GridScreen::setUpTiles(const Tiles& tiles) {
    m_tiles = tiles;
    // Runs over m_n tiles, so each span must hold at least m_n entries.
    for (int t = 0; t < m_n; ++t) {
        Label* title = tiles.lblTitle[t];
        if (tiles.titlePointSize > 0) {
            QFont font = title->font();
            font.setPointSize(tiles.titlePointSize);
            title->setFont(font);
        }
        title->setAutoFillBackground(true);
        title->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 255);"));
        title->show();
        tiles.lblNoCamera[t]->setPixmap(picture(QStringLiteral("lblNoCamera")));
        tiles.lblNoCamera[t]->setScaledContents(true);
        // A single click on the title also opens the single view on that tile.
        connect(title, &Label::clicked, this, [this, t] { lblTitle_Click(t); });
        // A double click on the picture opens the camera as its title does; the single click
        // before it has gone to the camera's viewer.
        connect(tiles.ie[t], &BrowserView::doubleClicked, this, [this, t] { lblTitle_Click(t); });
    }
    // The tiles' pages are frames of one page beneath them: one engine page for the screen.
    BrowserStage::under(tiles.ie);
}

// Every view gets its own CEvent parented to the screen, tied to the shared objInet.
void GridScreen::Form_Load() {
    for (BrowserView* view : m_tiles.ie) {
        (new CEvent(this))->FirstSet(&objInet, view);
    }
    screens::removeCloseCommand(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // gViewMode records the tile count of the screen now shown.
    gViewMode = static_cast<qint16>(m_n);
    showOwnControls();
    ResetPageButtons(this);
    // The current page is highlighted only when it lies in 0 to 19.
    if (gCurPage >= 0 && gCurPage < kPages) {
        imgPage[gCurPage]->hide();
        imgOn[gCurPage]->show();
    }
    FillCameraGrid(m_n, this);
    applyRights();
    // Pops every override cursor, including any pushed during the fill or applyRights, so no
    // hourglass is left behind.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

void GridScreen::imgPage_Click(int page) {
    if (RefuseCommand()) {
        return;
    }
    // gBusy stays true for the refill and is restored on return; LiveWatch does not start reloads
    // while it is set.
    const QScopedValueRollback busy(gBusy, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResetPageButtons(this);
    imgPage[page]->hide();
    imgOn[page]->show();
    gCurPage = static_cast<qint16>(page);
    FillCameraGrid(m_n, this);
    QApplication::restoreOverrideCursor();
}

void GridScreen::lblTitle_Click(int tile) {
    if (IgnoreReentry()) {
        return;
    }
    const int block = GridBlock(m_n);
    if (FindGridCamera(m_n, block, tile) < 0) {
        return;
    }
    // gSinglePos gets the 0-based position, e.g. the 9-tile screen at block 1, tile 2 gives 11.
    gSinglePos = static_cast<qint16>(m_n * block + tile);
    screens::switchTo(screens::name::frmLive, this);
}

bool GridScreen::refuseSwitch() {
    if (RefuseCommand()) {
        return true;
    }
    // The tiles' browsers are released before the target screen is shown.
    QuitBrowsers(this, m_n);
    return false;
}

void GridScreen::finishSwitch(screens::Name target) {
    if (!screens::switchTo(target, this)) {
        FillCameraGrid(m_n, this); // the screen stays: its tiles come back
    }
}

void GridScreen::backToSingleView() {
    switchScreen(screens::name::frmLive, [] { gSinglePos = 0; });
}

void GridScreen::logout(QLabel* pressedLook) {
    if (RefuseCommand()) {
        return;
    }
    // gScreenSwitching stays true while the logout question is open, which also holds off
    // LiveWatch reloads.
    const QScopedValueRollback switching(gScreenSwitching, true);
    pressedLook->show();
    LogoutAndExit(objInet, this);
    pressedLook->hide(); // reached only when the user stays
}
