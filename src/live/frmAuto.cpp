/*
 * A small window beside the live screen that offers intervals of 5 to 60 seconds. Starting hands
 * the chosen seconds to frmLive::startAutoSwitch, and either button closes the window, which then
 * deletes itself.
 */
#include "frmAuto.h"

#include "frmLive.h"
#include "screenkit/Screens.h"

frmAuto::frmAuto(frmLive* live) : QWidget(live, Qt::Window), m_live(live) {
    setObjectName(QStringLiteral("frmAuto"));
    setWindowTitle(QStringLiteral("自動切替"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(270, 140);
    screens::removeCloseCommand(this);
    for (int i = 1; i <= 12; ++i) {
        // The item text shows the seconds and the item data holds them as an int, so i = 3 gives
        // "15秒" with data 15, which cmdAuto_Click reads.
        cmbMin->addItem(QStringLiteral("%1秒").arg(i * 5), i * 5);
    }
    cmbMin->setCurrentIndex(0);
    connect(cmdAuto, &QPushButton::clicked, this, &frmAuto::cmdAuto_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmAuto::cmdCan_Click);
}

void frmAuto::cmdAuto_Click() {
    m_live->startAutoSwitch(cmbMin->currentData().toInt());
    close();
}

void frmAuto::cmdCan_Click() {
    close();
}
