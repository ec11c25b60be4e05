/*
 * Fills the tiles of a multi-camera screen from gSelTable for gCurPage and the screen's block.
 * GridBlock picks the block and FindGridCamera maps a tile to a row. FillCameraGrid then makes
 * three passes over the tiles. The first resets every tile to its placeholder and position title.
 * Next, one echo round covers all occupied tiles and the second pass requests every camera page.
 * The third pass waits for each page in turn. Events run between steps, so a guarded pointer to
 * the form ends the passes if the form is deleted meanwhile.
 */
#include "CameraGrid.h"

#include "CameraAddress.h"
#include "LiveLookups.h"
#include "LivePage.h"
#include "LiveWatch.h"
#include "account/SessionModel.h"
#include "core/ViewState.h"
#include "platform/base/Waits.h"
#include "platform/browser/BrowserView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QPointer>

namespace {

// The number of layout positions on a page; a tile whose 1-based position is above it gets an
// empty title.
constexpr int kPositions = 16;

// Looks up the child named name_tile, e.g. ("lblTitle", 3) finds "lblTitle_3"; null when the form
// has no such child.
template <typename T> T* tileControl(QWidget* form, const char* name, int tile) {
    return form->findChild<T*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(tile));
}

void setShown(QWidget* form, const char* name, bool shown) {
    if (auto* control = form->findChild<QWidget*>(QLatin1String(name))) {
        control->setVisible(shown);
    }
}

// On the 4-tile screen, block 0 hides lblCamMae and block 3 hides lblCamAto (4 × 4 covers 16
// positions). On the 9-tile screen, lblCamAto shows only on block 0. Any other n leaves both
// arrows as they are.
void showArrows(int n, int block, QWidget* form) {
    if (n == 4) {
        setShown(form, "lblCamMae", block != 0);
        setShown(form, "lblCamAto", block != 3);
    } else if (n == 9) {
        setShown(form, "lblCamMae", block != 0);
        setShown(form, "lblCamAto", block == 0);
    }
}

void setTitle(QWidget* form, int tile, const QString& text) {
    if (auto* title = tileControl<QLabel>(form, "lblTitle", tile)) {
        title->setText(text);
    }
}

} // namespace

int GridBlock(int n) {
    switch (n) {
    case 4:
        return gQuadBlock;
    case 9:
        return gNineBlock;
    default:
        return 0;
    }
}

// Positions here are 0-based: n 4, block 2, tile 1 gives 4 × 2 + 1 = 9. The first matching row in
// table order wins.
int FindGridCamera(int n, int block, int tile) {
    const int position = n * block + tile;
    for (qsizetype i = 0; i < gSelTable.size(); ++i) {
        if (gSelTable[i].SELPOS == position && gSelTable[i].SELPAGE == gCurPage) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void FillCameraGrid(int n, QWidget* form) {
    const waits::Scope waiting; // the fill lets events run between its steps
    // Every processEvents below may delete the form, so each pass tests this pointer before
    // touching it.
    const QPointer<QWidget> alive(form);
    const int block = GridBlock(n);
    showArrows(n, block, form);

    // Rows are looked up once, so all three passes agree on which tiles are occupied; -1 marks an
    // empty tile. Only occupied tiles add an address to ping.
    QList<int> cameraOf(n, -1);
    QStringList localAddrs;
    for (int t = 0; t < n; ++t) {
        cameraOf[t] = FindGridCamera(n, block, t);
        if (cameraOf[t] >= 0) {
            localAddrs.append(gSelTable[cameraOf[t]].SELCAMURL);
        }
    }

    for (int t = 0; t < n && alive; ++t) {
        QCoreApplication::processEvents();
        if (!alive) {
            return;
        }
        if (auto* placeholder = tileControl<QWidget>(form, "lblNoCamera", t)) {
            placeholder->show();
        }
        if (auto* view = tileControl<BrowserView>(form, "ie", t)) {
            if (cameraOf[t] < 0) {
                // Nothing streams behind the placeholder, and no engine page (each an engine
                // process of its own while it has no site) is kept for a tile without a camera.
                view->quit();
            } else {
                // forget also removes the view's stopped mark, and ShowCameraPage then registers
                // the view afresh with a new load clock.
                LiveWatch::of(form)->forget(view); // refilled below
            }
        }
        // The title's position is 1-based: on the 9-tile screen at block 1, tile 7 gives 9 + 7 + 1
        // = 17, above 16, so the tile's title is empty.
        const int p = n * block + t + 1;
        setTitle(form, t,
                 p > kPositions ? QString() : PositionMark(p) + QStringLiteral("カメラ未選択"));
    }

    // One round of echoes for every tile instead of one echo wait per tile.
    const QSet<QString> answering = AnsweringAddresses(localAddrs);

    for (int t = 0; t < n && alive; ++t) {
        QCoreApplication::processEvents();
        const int index = cameraOf[t];
        // The bounds are checked again because events have run since the rows were looked up.
        if (!alive || index < 0 || index >= gSelTable.size()) {
            continue;
        }
        if (auto* placeholder = tileControl<QWidget>(form, "lblNoCamera", t)) {
            placeholder->hide();
        }
        const SelEntry& camera = gSelTable[index];
        setTitle(form, t, PositionMark(n * block + t + 1) + camera.SELCAMNM);
        QCoreApplication::processEvents();
        // The view is looked up again only while the form lives, since the events just run may
        // have closed it.
        auto* view = alive ? tileControl<BrowserView>(form, "ie", t) : nullptr;
        if (view) {
            // ShowCameraPage returns once the navigation starts, so every occupied tile's page is
            // requested before any is awaited.
            ShowCameraPage(index, view, form, SuffixAmong(answering, camera.SELCAMURL));
        }
    }

    // Each wait lasts at most two 5-second phases. Pages requested together have often finished by
    // the time their turn comes.
    for (int t = 0; t < n && alive; ++t) {
        QCoreApplication::processEvents();
        if (!alive || cameraOf[t] < 0) {
            continue;
        }
        QCoreApplication::processEvents();
        if (auto* view = alive ? tileControl<BrowserView>(form, "ie", t) : nullptr) {
            WaitPageComplete(view);
        }
    }
}
