#include "ChangePASS.h"

#include "platform/Dialogs.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"
#include "session/LoginLimits.h"
#include "session/RequestChannel.h"
#include "session/ServiceAddresses.h"
#include "session/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kPasswordLength = 10;

} // namespace

QString PasswordChangeProblem(const QString& cid, const QString& userId, const QString& current,
                              const QString& new1, const QString& new2) {
    // Checked in this order; only the empty string counts as empty.
    const std::pair<bool, const char*> checks[] = {
        {cid.isEmpty(), "会社ＩＤが入力されていません。"},
        {userId.isEmpty(), "ユーザＩＤが入力されていません。"},
        {current.isEmpty(), "現在のパスワードが入力されていません。"},
        {new1.isEmpty(), "新パスワードが入力されていません。"},
        {new2.isEmpty(), "新パスワード(確認)が入力されていません。"},
        {new1 != new2, "新パスワードとその確認入力が一致しません。"},
        {current == new1, "新パスワードと旧パスワードが同一です。"},
    };
    for (const auto& [failed, message] : checks) {
        if (failed) {
            return QString::fromUtf8(message);
        }
    }
    return {};
}

ChangePASS::ChangePASS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChangePASS"));
    setWindowTitle(QStringLiteral("パスワード変更"));
    buildControls();
    Form_Load();
}

void ChangePASS::buildControls() {
    setFixedSize(420, 300);
    const QString captions[5] = {QStringLiteral("会社ＩＤ"), QStringLiteral("ユーザＩＤ"),
                                 QStringLiteral("現在のパスワード"), QStringLiteral("新パスワード"),
                                 QStringLiteral("新パスワード (確認)")};
    QLineEdit** fields[5] = {&txtCID, &txtUID, &txtNowPWD, &txtNewPWD1, &txtNewPWD2};
    const char* fieldNames[5] = {"txtCID", "txtUID", "txtNowPWD", "txtNewPWD1", "txtNewPWD2"};
    for (int i = 0; i < 5; ++i) {
        const int y = 20 + i * 42;
        Label1[i] = widgets::create<QLabel>(this, QStringLiteral("Label1_%1").arg(i),
                                            {30, y, 150, 26}, captions[i]);
        *fields[i] =
            widgets::create<QLineEdit>(this, QString::fromLatin1(fieldNames[i]), {200, y, 160, 26});
    }
    lblSysID = widgets::create<QLabel>(this, QStringLiteral("lblSysID"), {150, 20, 45, 26});
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    widgets::setupCodeField(txtUID, kUserIdLength);
    for (QLineEdit* password : {txtNowPWD, txtNewPWD1, txtNewPWD2}) {
        widgets::setupPasswordField(password, kPasswordLength);
    }
    cmdUpd = widgets::create<QPushButton>(this, QStringLiteral("cmdUpd"), {150, 245, 100, 32},
                                          QStringLiteral("変更"));
    cmdCan = widgets::create<QPushButton>(this, QStringLiteral("cmdCan"), {260, 245, 100, 32},
                                          QStringLiteral("キャンセル"));
    // No default button: Enter in a field sends nothing; on a focused button it clicks it.
    widgets::enterClicksFocusedButton(this);
    connect(cmdUpd, &QPushButton::clicked, this, &ChangePASS::cmdUpd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &ChangePASS::cmdCan_Click);
}

void ChangePASS::Form_Load() {
    screens::removeCloseCommand(this);
    lblSysID->setText(gSysId);
    if (!gCid.isEmpty()) {
        txtCID->setText(gCid.mid(kSystemCodeLength));
    }
}

void ChangePASS::cmdUpd_Click() {
    if (RefuseWhileBusy()) {
        return;
    }
    const QString problem = PasswordChangeProblem(txtCID->text(), txtUID->text(), txtNowPWD->text(),
                                                  txtNewPWD1->text(), txtNewPWD2->text());
    if (!problem.isEmpty()) {
        dialogs::msgBox(problem, dialogs::Buttons::Ok, dialogs::Icon::Critical, gAppName);
        return;
    }
    const QString url =
        service::passwordChangeUrl(gSysId + txtCID->text(), txtUID->text(), txtNowPWD->text(),
                                   txtNewPWD1->text(), txtNewPWD2->text());
    if (SendRequest(objInet, url)) {
        dialogs::msgBox(QStringLiteral("パスワードを変更しました。"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information, gAppName);
    } else {
        dialogs::msgBox(QStringLiteral("パスワードの変更に失敗しました。"), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical, gAppName);
    }
}

void ChangePASS::cmdCan_Click() {
    close();
}
