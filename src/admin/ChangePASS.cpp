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

QLineEdit* field(const QString& name, QWidget* parent, int y) {
    auto* result = new QLineEdit(parent);
    result->setObjectName(name);
    result->setGeometry(200, y, 160, 26);
    return result;
}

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
    for (int i = 0; i < 5; ++i) {
        Label1[i] = new QLabel(captions[i], this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(30, 20 + i * 42, 150, 26);
    }
    lblSysID = new QLabel(this);
    lblSysID->setObjectName(QStringLiteral("lblSysID"));
    lblSysID->setGeometry(150, 20, 45, 26);
    txtCID = field(QStringLiteral("txtCID"), this, 20);
    txtUID = field(QStringLiteral("txtUID"), this, 62);
    txtNowPWD = field(QStringLiteral("txtNowPWD"), this, 104);
    txtNewPWD1 = field(QStringLiteral("txtNewPWD1"), this, 146);
    txtNewPWD2 = field(QStringLiteral("txtNewPWD2"), this, 188);
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    widgets::setupCodeField(txtUID, kUserIdLength);
    for (QLineEdit* password : {txtNowPWD, txtNewPWD1, txtNewPWD2}) {
        widgets::setupPasswordField(password, kPasswordLength);
    }
    cmdUpd = new QPushButton(QStringLiteral("変更"), this);
    cmdUpd->setObjectName(QStringLiteral("cmdUpd"));
    cmdUpd->setGeometry(150, 245, 100, 32);
    cmdUpd->setAutoDefault(false);
    cmdCan = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    cmdCan->setGeometry(260, 245, 100, 32);
    cmdCan->setAutoDefault(false);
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
