#pragma once

#include "ExportJob.h"
#include "ExportPlans.h"
#include "screenkit/Controls.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>

// What a recording screen offers for export: the recording's minutes, the stretch to preset, and
// how a chosen stretch becomes a plan.
struct ExportChoice {
    QString cameraName;
    QString title; // what the dialog says it exports from
    QList<QDateTime> minutes;
    int first = 0; // the preset stretch, indexes into minutes, both included
    int last = 0;
    std::function<videoexport::Plan(int first, int last)> plan;
};

// The checks before an export writes, apart from the dialog: the first one that fails gives its
// message. The space is that of the target's disk, in bytes; a negative value when unknown.
std::optional<QString> ExportTargetProblem(const QString& target, qint64 estimatedBytes,
                                           qint64 freeBytes);

// The export dialog "書き出し": the stretch, the file and its kind, the progress of the copy with
// its bytes and time left, and a cancel (the button or Esc). It opens modal over the program
// and closes itself. The export is a wait of the program's kind: the user interface keeps
// running, and the other screens answer with the busy message until it has ended.
class frmExport : public QWidget {
    Q_OBJECT

public:
    explicit frmExport(ExportChoice choice, QWidget* owner = nullptr);
    ~frmExport() override;

    // Opens the dialog over owner's window.
    static frmExport* open(ExportChoice choice, QWidget* owner);

    KIT_CONTROL(QLabel, lblTitle, kit::Px({16, 12, 528, 40}));
    KIT_CONTROL(QLabel, lblFrom, kit::Px({16, 60, 60, 26}), QStringLiteral("開始"));
    KIT_CONTROL(QComboBox, cmbFrom, kit::Px({80, 60, 180, 26}));
    KIT_CONTROL(QLabel, lblTo, kit::Px({280, 60, 60, 26}), QStringLiteral("終了"));
    KIT_CONTROL(QComboBox, cmbTo, kit::Px({344, 60, 180, 26}));
    KIT_CONTROL(QLabel, lblFile, kit::Px({16, 96, 60, 26}), QStringLiteral("ファイル"));
    KIT_CONTROL(QLineEdit, txtFile, kit::Px({80, 96, 360, 26}));
    KIT_CONTROL(QPushButton, cmdRef, kit::Px({444, 96, 80, 26}), QStringLiteral("参照…"));
    KIT_CONTROL(QRadioButton, optMp4, kit::Px({80, 130, 90, 24}), QStringLiteral("MP4"));
    KIT_CONTROL(QRadioButton, optMkv, kit::Px({176, 130, 90, 24}), QStringLiteral("MKV"));
    KIT_CONTROL(QProgressBar, picProg, kit::Px({16, 166, 508, 22}));
    KIT_CONTROL(QLabel, lblBytes, kit::Px({16, 194, 250, 22}));
    KIT_CONTROL(QLabel, lblLeft, kit::Px({274, 194, 250, 22}));
    KIT_CONTROL(QLabel, lblMsg, kit::Px({16, 220, 508, 40}));
    KIT_CONTROL(QPushButton, cmdStart, kit::Px({224, 268, 96, 32}), QStringLiteral("書き出し"));
    KIT_CONTROL(QPushButton, cmdCancel, kit::Px({326, 268, 96, 32}), QStringLiteral("中止"));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({428, 268, 96, 32}), QStringLiteral("閉じる"));

    bool isExporting() const { return job_ && job_->isRunning(); }
    // The result of the export that ended last.
    const videoexport::ExportJob::Result* lastResult() const {
        return job_ && !job_->isRunning() ? &job_->result() : nullptr;
    }

public slots:
    void cmdStart_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdRef_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    videoexport::Container container() const;
    // The default file name of the stretch chosen, in the folder of the name shown.
    void proposeFileName();
    void showProgress(qint64 bytes, double fraction);
    void exportEnded();
    void setInputsEnabled(bool enabled);

    ExportChoice choice_;
    std::unique_ptr<videoexport::ExportJob> job_;
    QElapsedTimer clock_;
    bool nameTyped_ = false; // the user chose or typed a name: a new stretch keeps it
    QString shownFolder_;    // the folder of the path the dialog showed last: a bare name's
};
