/*
 * Runs the company ID window that the login screen opens. The window deletes itself when closed.
 * On load it shows the stored ID without its system code. Registering writes lblSysKbn's caption
 * plus the typed ID to the settings file. It then hands the typed text back to the login screen's
 * txtCID and moves focus to that screen's user ID field.
 */
#include "frmCIDInput.h"

#include "LoginFrames.h"
#include "core/LoginLimits.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "frmLogin.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Screens.h"

#include <QPixmap>

frmCIDInput::frmCIDInput(frmLogin* login) : QWidget(login, Qt::Window), m_login(login) {
    setObjectName(QStringLiteral("frmCIDInput"));
    setWindowTitle(QStringLiteral("会社ID入力"));
    setAttribute(Qt::WA_DeleteOnClose);
    setUpControls();
    Form_Load();
}

void frmCIDInput::setUpControls() {
    StyleLoginFrames(this, LOGINBASE, LOGININNER);
    LogoImage->setPixmap(QPixmap(QStringLiteral(":/session/logo.jpg")));
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    widgets::enterClicksFocusedButton(this);

    connect(cmdUpd, &QPushButton::clicked, this, &frmCIDInput::cmdUpd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmCIDInput::cmdCan_Click);
    widgets::onKeyUp(txtCID, [this] { txtCID_KeyUp(); });
}

void frmCIDInput::Form_Load() {
    screens::removeCloseCommand(this);
    // Drops the first kSystemCodeLength characters of gCid; with a length of 3, "VQR0001" shows as
    // "0001".
    txtCID->setText(gCid.mid(kSystemCodeLength));
}

void frmCIDInput::cmdUpd_Click() {
    // A blank or all-space entry is refused, and nothing is written.
    if (txtCID->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("会社ＩＤを入力してください。"), dialogs::Icon::Information);
        return;
    }
    WriteIni(QStringLiteral("CID"), kIniSection,
             lblSysKbn->text().trimmed() + txtCID->text().trimmed(), iniPath());
    // The login field gets the text as typed, while the settings file got it trimmed.
    m_login->txtCID->setText(txtCID->text());
    m_login->txtUID->setFocus();
    close();
}

void frmCIDInput::cmdCan_Click() {
    close();
}

void frmCIDInput::txtCID_KeyUp() {
    // Reaching the full length moves focus to the register button, so Enter registers.
    if (txtCID->text().size() >= kCompanyIdLength) {
        cmdUpd->setFocus();
    }
}
