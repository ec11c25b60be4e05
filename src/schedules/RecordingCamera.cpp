/*
 * Shared helpers of the recording screens: a camera list built from the recordable-camera lists,
 * the selection kept in gCurRecCam, a heading style and the screen placement.
 */
#include "RecordingCamera.h"

#include "account/CameraLists.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;

} // namespace

QString CurrentRecCamId() {
    // gCurRecCam numbers cameras from 1 to the list size; 0 or any value outside that range gives
    // an empty id.
    if (gCurRecCam < 1 || gCurRecCam > gRecCamId.size()) {
        return {};
    }
    return gRecCamId[gCurRecCam];
}

void FillCameraList(QTreeWidget* listView) {
    listView->clear();
    listView->setColumnCount(2);
    listView->setHeaderLabels({QStringLiteral("店舗名"), QStringLiteral("カメラ名")});
    for (qsizetype i = 1; i <= gRecCamNm.size(); ++i) {
        auto* item = new QTreeWidgetItem(listView);
        // When gRecCamBnm is shorter than gRecCamNm, the first column stays empty for the extra
        // cameras.
        item->setText(0, i <= gRecCamBnm.size() ? gRecCamBnm[i] : QString());
        item->setText(1, gRecCamNm[i]);
    }
    SelectCurrentCamera(listView);
}

void SelectCurrentCamera(QTreeWidget* listView) {
    const int chosen = gCurRecCam != 0 ? gCurRecCam : 1;
    // List items count from 0 and cameras from 1. When no such item exists, nothing is selected.
    if (QTreeWidgetItem* item = listView->topLevelItem(chosen - 1)) {
        listView->setCurrentItem(item);
        item->setSelected(true);
    }
}

qint16 SelectedCamera(const QTreeWidget* listView) {
    const auto selected = listView->selectedItems();
    if (selected.isEmpty()) {
        return 0;
    }
    return static_cast<qint16>(listView->indexOfTopLevelItem(selected.first()) + 1);
}

void MakeHeading(QLabel* label) {
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    label->setFont(font);
}

void CentreOnDesignArea(QWidget* screen) {
    screen->move((kDesignWidth - screen->width()) / 2, (kDesignHeight - screen->height()) / 2);
}
