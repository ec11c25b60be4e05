/*
 * Edits which camera sits at each of the 16 positions of the 20 pages. Form_Load builds
 * PageRecords from gSelTable and fills every position's combo with the same list: a blank item 0,
 * then item i for flat camera entry i. ShowPage selects one page's combo items and creates an
 * empty record for a page not yet known. SavePageSelection writes the combos back into the current
 * record, so it must run before the page changes and before registering. Registering saves the
 * page, writes and uploads the selection file, has the service take it over, and only then
 * replaces gSelTable.
 */
#include "frmCamSel.h"

#include "UploadXmlFile.h"
#include "account/CameraLists.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/LiveControls.h"
#include "live/LiveLookups.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QScopedValueRollback>

namespace {

// This kind names both the local file written and the file uploaded.
const QString kLayoutKind = QStringLiteral("NO2");

// A font in which a full-width character is as wide as two half-width ones, so that padded
// store and camera names line up.
QFont fixedPitchFont() {
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// Tabs show page + 1, so page 0 is labelled "1".
void styleTab(QLabel* tab, int page, const char* style) {
    tab->setText(QString::number(page + 1));
    tab->setAlignment(Qt::AlignCenter);
    tab->setStyleSheet(QString::fromLatin1(style));
}

} // namespace

frmCamSel::frmCamSel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCamSel"));
    setWindowTitle(QStringLiteral("Kanshiro カメラ選択・設定画面"));
    setUpControls();
    Form_Load();
}

void frmCamSel::setUpControls() {
    setFixedSize(836, 600);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    // Each page has three stacked tabs: no camera, has cameras, and current. SavePageSelection and
    // ShowPage switch which one is visible.
    for (int page = 0; page < kPages; ++page) {
        styleTab(imgNoPage[page], page,
                 "background: #e4e4e4; color: #8a8a8a; border: 1px solid #b0b0b0;"
                 " border-radius: 4px;");
        styleTab(imgPage[page], page,
                 "background: #ffffff; color: #1f3d66; border: 1px solid #1f3d66;"
                 " border-radius: 4px;");
        styleTab(imgOn[page], page,
                 "background: #1f3d66; color: white; border: 1px solid #1f3d66;"
                 " border-radius: 4px; font-weight: bold;");
        lblPage[page]->setCursor(Qt::PointingHandCursor);
        lblPage[page]->setToolTip(QStringLiteral("ページ%1").arg(page + 1));
        connect(lblPage[page], &widgets::ClickableLabel::clicked, this,
                [this, page] { lblPage_Click(page); });
    }
    const QFont font = fixedPitchFont();
    for (int k = 0; k < kPositions; ++k) {
        lblNo[k]->setAlignment(Qt::AlignCenter);
        cmbCam[k]->setFont(font);
        cmbCam[k]->setMaxVisibleItems(20);
    }
    cmdUpd->setToolTip(QStringLiteral("設定内容をサーバに登録実行"));
    cmdCamNm->setToolTip(QStringLiteral("カメラの表示名称の編集"));
    cmdCan->setToolTip(QStringLiteral("編集画面を閉じる"));
    connect(cmdUpd, &QPushButton::clicked, this, &frmCamSel::cmdUpd_Click);
    connect(cmdCamNm, &QPushButton::clicked, this, &frmCamSel::cmdCamNm_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmCamSel::cmdCan_Click);
}

void frmCamSel::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QStringLiteral("カメラ選択・設定画面"));
    PageRecords = BuildPageRecords(gSelTable);
    ResetPageButtons(this);
    // Item 0 is a single space, and an index of 0 or less means no camera at that position.
    QStringList items = {QStringLiteral(" ")};
    for (qsizetype i = 1; i <= gCamId.size(); ++i) {
        // Store and camera names are each padded to 50 bytes, so camera names start in the same
        // column in the fixed-pitch font.
        items << PadBytes(50, gCamBnm[i]) + PadBytes(50, gCamNm[i]);
    }
    for (int k = 0; k < kPositions; ++k) {
        lblNo[k]->setText(PositionMark(k + 1));
        cmbCam[k]->clear();
        cmbCam[k]->addItems(items);
    }
    // CurrentPage is set here because ShowPage does not set it, and SavePageSelection reads it
    // later.
    CurrentPage = 0;
    ShowPage(0);
}

void frmCamSel::ShowPage(int p) {
    imgPage[p]->hide();
    imgOn[p]->show();
    for (QComboBox* combo : cmbCam) {
        // All combos are cleared first, so positions without a matching camera show nothing.
        combo->setCurrentIndex(-1);
    }
    for (qsizetype j = 0; j < PageRecords.size(); ++j) {
        // Only the first record for page p is shown. Any later record for the same page is left
        // untouched.
        if (PageRecords[j].PageNo != p) {
            continue;
        }
        CurrentPageIndex = static_cast<qint16>(j);
        for (int s = 0; s < kPositions; ++s) {
            const SelEntry& slot = PageRecords[j].Slots[static_cast<size_t>(s)];
            if (slot.SELBID.isEmpty()) {
                continue;
            }
            for (qsizetype i = 1; i <= gCamId.size(); ++i) {
                // A slot is matched by both store ID and camera ID. A slot whose camera is no
                // longer in the list stays blank, and saving the page then drops it.
                if (gCamBid[i] == slot.SELBID && gCamId[i] == slot.SELCAMID) {
                    cmbCam[s]->setCurrentIndex(static_cast<int>(i));
                    break;
                }
            }
        }
        return;
    }
    // For a page with no record, an empty one is appended and made current, so SavePageSelection
    // has a record to write into.
    PageRecord record;
    record.PageNo = static_cast<qint16>(p);
    PageRecords.append(record);
    CurrentPageIndex = static_cast<qint16>(PageRecords.size() - 1);
}

void frmCamSel::SavePageSelection() {
    PageRecord& record = PageRecords[CurrentPageIndex];
    bool used = false;
    for (int s = 0; s < kPositions; ++s) {
        SelEntry& slot = record.Slots[static_cast<size_t>(s)];
        // Each slot is reset first, so a combo set to the blank item clears its slot.
        slot = SelEntry();
        const int i = cmbCam[s]->currentIndex();
        if (i <= 0) {
            continue;
        }
        const CameraEntry& camera = gStores[gCamStore[i]].Cams[gCamIdx[i]];
        // CurrentPage equals the record's PageNo, because ShowPage selected or created the record
        // for that page.
        slot.SELPAGE = CurrentPage;
        slot.SELPOS = static_cast<qint16>(s);
        slot.SELBID = gCamBid[i];
        slot.SELBNM = gCamBnm[i];
        slot.SELCAMID = gCamId[i];
        slot.SELCAMNM = gCamNm[i];
        slot.SELCAMUID = camera.USERCAMUID;
        slot.SELCAMPWD = camera.USERCAMPWD;
        slot.SELCAMURL = camera.USERCAMURL;
        slot.SELCAMGURL = camera.USERCAMGURL;
        slot.SELCAMPORT = camera.USERCAMPORT;
        slot.SELCAMTYPE = camera.USERCAMTYPE;
        // What the live screens read of the camera until the next login.
        slot.SELBURL = gStores[gCamStore[i]].USERBURL;
        slot.SELSOUND = camera.USERSOUND;
        slot.SELRECMODE = camera.USERRECMODE;
        slot.SELRECSTRGSIZE = camera.USERRECSTRGSIZE;
        slot.Presets = camera.Presets;
        used = true;
    }
    // After saving, the page shows the has-cameras tab if any position is used and the no-camera
    // tab otherwise. The current tab is hidden.
    imgPage[CurrentPage]->setVisible(used);
    imgNoPage[CurrentPage]->setVisible(!used);
    imgOn[CurrentPage]->hide();
}

void frmCamSel::lblPage_Click(int Index) {
    if (RefuseCommand()) {
        return;
    }
    // The old page is saved before switching, so its edits survive the page change.
    SavePageSelection();
    CurrentPage = static_cast<qint16>(Index);
    ShowPage(Index);
}

void frmCamSel::cmdUpd_Click() {
    if (RefuseCommand()) {
        return;
    }
    if (ShowMessage(QStringLiteral("登録します。\r\nよろしいですか？"), dialogs::Icon::Information,
                    dialogs::Buttons::OkCancel) != dialogs::Answer::Ok) {
        return;
    }
    // No return lies between here and restoreOverrideCursor, so the wait cursor is always
    // restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SavePageSelection();
    const QString path = LocalXmlFilePath(kLayoutKind);
    if (registerLayout(path)) {
        // gSelTable is replaced only after all three steps succeed. On failure the session keeps
        // its old layout, while PageRecords keep the edits.
        gSelTable = SelectionTableOf(PageRecords);
        ShowMessage(QStringLiteral("登録完了しました。"), dialogs::Icon::Information);
    }
    // The local file is removed whether or not registration succeeded.
    QFile::remove(path);
    QApplication::restoreOverrideCursor();
}

bool frmCamSel::registerLayout(const QString& path) {
    // Any old file is removed first, so a failed write cannot leave an earlier layout behind to be
    // uploaded.
    QFile::remove(path);
    QSaveFile file(path);
    const QByteArray bytes = SelectionFileBytes(gCid, gUserId, PageRecords);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The upload that follows finds no file and fails, as a file that could not be written
        // must.
        ReportFormError(this, {75, file.errorString() + QStringLiteral(": ") + path});
    }
    if (!UploadXmlFile(kLayoutKind)) {
        ShowMessage(QStringLiteral("カメラ選択情報XMLUPに失敗ました。"),
                    dialogs::Icon::Information);
        return false;
    }
    // In this third step, the service takes the uploaded file over, and a refusal is shown by the
    // reply rule.
    return SendRequest(objInet, service::selectionUpdateUrl(gCid, gUserId, gPassword));
}

void frmCamSel::cmdCamNm_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmCamNmUpd, this);
}

void frmCamSel::cmdCan_Click() {
    if (RefuseCommand()) {
        return;
    }
    // Returning to live view restarts at page 0 and at the first position or block of the current
    // view mode. Other modes keep their state.
    gCurPage = 0;
    switch (gViewMode) {
    case 1:
        gSinglePos = 0;
        break;
    case 4:
        gQuadBlock = 0;
        break;
    case 9:
        gNineBlock = 0;
        break;
    default:
        break;
    }
    screens::switchTo(screens::liveScreenOfViewMode(), this);
}
