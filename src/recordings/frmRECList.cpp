/*
 * Shows the storage list screen. The constructor runs Form_Load, which sends the storage request
 * for gCid and gUserId, loads the document into gStorageEntries and fills the grid.
 * ShareBarDelegate paints the share column as a bar under its percentage. Close goes back to
 * frmRECLook unless RefuseCommand refuses the click.
 */
#include "frmRECList.h"

#include "StorageList.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "schedules/RecordingCamera.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr QSize kScreenSize(700, 450);

// Draws the used share as a bar filled to its percentage in the colour of its level, over the
// cell's background (a chosen row's too), with the percentage on top.
class ShareBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The text is taken out before the standard cell is drawn, so the style paints only the
        // background and the selection, and the percentage is drawn once, on top of the bar.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        // save and restore keep the pen set below from carrying over to the next cell.
        painter->save();
        const QVariant share = index.data(kShareRole);
        if (share.isValid()) {
            // The 3-pixel inset leaves a margin of the cell's background, or of its selection
            // colour, around the track.
            const QRect track = cell.rect.adjusted(3, 3, -3, -3);
            QRect filled = track;
            // The fill is clamped to 0–100 %: a share of 150 on a 100-px track fills 100 px. The
            // colour uses the unclamped share.
            filled.setWidth(track.width() * std::clamp(share.toInt(), 0, 100) / 100);
            painter->fillRect(track, QColor(0xe6, 0xe6, 0xe6));
            painter->fillRect(filled, UsageColor(share.toInt()));
        }
        painter->setPen(cell.palette.color(QPalette::Text));
        painter->drawText(cell.rect, Qt::AlignCenter, text);
        painter->restore();
    }
};

} // namespace

frmRECList::frmRECList() {
    setObjectName(QStringLiteral("frmRECList"));
    setFixedSize(kScreenSize);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    // The grid is the delegate's parent and so owns it; only column kShareColumn is drawn by it.
    vsfgRec->setItemDelegateForColumn(kShareColumn, new ShareBarDelegate(vsfgRec));
    connect(cmdClose, &QPushButton::clicked, this, &frmRECList::cmdClose_Click);
    Form_Load();
}

void frmRECList::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QStringLiteral("録画容量一覧"));
    lblTitle->setText(QStringLiteral("録画容量一覧"));
    MakeHeading(lblTitle);
    CentreOnDesignArea(this);
    // If the request fails, nothing is loaded and the grid stays empty.
    if (!SendRequest(objInet, service::storageUrl(gCid, gUserId))) {
        return;
    }
    if (!LoadStorageList()) {
        ShowMessage(QStringLiteral("ＸＭＬの読み込み失敗。"), dialogs::Icon::Critical);
        return;
    }
    ShowStorageList(*vsfgRec, gStorageEntries);
}

void frmRECList::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmRECLook, this);
}
