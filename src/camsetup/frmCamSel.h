#pragma once

#include "CameraLayout.h"
#include "platform/base/HttpTransfer.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>

// The camera selection screen: which camera of the company sits at which position of each of
// the 20 layout pages. Registering writes the layout file, uploads it and has the service take
// it over; the live screens then show the new layout.
class frmCamSel : public QWidget {
    Q_OBJECT

public:
    explicit frmCamSel(QWidget* parent = nullptr);

    static constexpr int kPages = kLayoutPages;
    static constexpr int kPositions = kLayoutPositions;

    KIT_CONTROL_ARRAY(QLabel, imgNoPage, kPages, pageTab);
    KIT_CONTROL_ARRAY(QLabel, imgPage, kPages, pageTab);
    KIT_CONTROL_ARRAY(QLabel, imgOn, kPages, pageTab);
    KIT_CONTROL_ARRAY(widgets::ClickableLabel, lblPage, kPages, pageTab);
    KIT_CONTROL_ARRAY(QLabel, lblNo, kPositions, ([](int k) {
                          return kit::Px{20, 60 + k * 30, 30, 26};
                      }));
    KIT_CONTROL_ARRAY(QComboBox, cmbCam, kPositions, ([](int k) {
                          return kit::Px{56, 60 + k * 30, 760, 26};
                      }));
    KIT_CONTROL(QPushButton, cmdUpd, kit::Px({420, 550, 130, 34}), QStringLiteral("設定登録"));
    KIT_CONTROL(QPushButton, cmdCamNm, kit::Px({556, 550, 130, 34}),
                QStringLiteral("カメラ名称変更"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({692, 550, 124, 34}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

    // The screen's layout while it is edited (tests read it).
    const QList<PageRecord>& pageRecords() const { return PageRecords; }

public slots:
    void lblPage_Click(int Index);
    void cmdUpd_Click();
    void cmdCamNm_Click();
    void cmdCan_Click();

private:
    static kit::Px pageTab(int page) { return {20 + page * 40, 14, 36, 30}; }

    void setUpControls();
    void Form_Load();
    void ShowPage(int p);
    void SavePageSelection();
    // Writes the selection file, uploads it and has the service take it over; true when all
    // three succeeded. Failures have been shown.
    bool registerLayout(const QString& path);

    QList<PageRecord> PageRecords;
    qint16 CurrentPage = 0;
    qint16 CurrentPageIndex = 0;
};
