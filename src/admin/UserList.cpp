/*
 * Fetches the company's user list from the service, reads it into gUsers and fills the grid.
 * LoadUserList sends the request, and ReadUserFile then reads document NO30 through loadRowList
 * while ShownFaults counts the faults. If either step fails, gUsers is emptied and the grid gets
 * only its header. User i appears on grid row i + 1, below the fixed header row.
 */
#include "UserList.h"

#include "account/ServiceDocument.h"
#include "account/ShownFaults.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/gui/Grid.h"
#include "support/FitGridColumn.h"

QList<UserEntry> gUsers;
QString gEditUserId;

namespace {

// The rows are the children of the root's first child, from its first child on.
constexpr servicedoc::RowLocation kUserRows{.containerDepth = 1, .firstRow = 0};

constexpr int kGridColumns = 4;

// Leaves one header row. Column 0 stays blank, so the captions and the user data go in columns 1
// to 3.
void prepareGrid(Grid& grid) {
    grid.clear();
    grid.setRows(1);
    grid.setCols(kGridColumns);
    grid.setGridRow(0);
    grid.setText(0, 1, QStringLiteral("ユーザーＩＤ"));
    grid.setText(0, 2, QStringLiteral("パスワード"));
    grid.setText(0, 3, QStringLiteral("ユーザー名"));
    for (int col = 0; col < kGridColumns; ++col) {
        grid.setColAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace

QString PasswordMask(const QString& password) {
    // A password "1234" becomes "****": its length shows, its digits do not.
    return QString(password.size(), QLatin1Char('*'));
}

bool ReadUserFile() {
    servicedoc::ShownFaults faults;
    const bool read = servicedoc::loadRowList(
        QStringLiteral("NO30"), kUserRows, gUsers,
        [](const NodeValues& values, UserEntry& user) {
            values.read("UID", user.UID);
            values.read("UPW", user.UPW);
            values.read("UNAME", user.UNAME);
            return true;
        },
        faults.reporter());
    // finishList only adds a count of held-back faults. Unlike finish, it never makes the read
    // fail.
    faults.finishList();
    return read;
}

bool LoadUserList(HttpTransfer& inet, Grid& grid) {
    const bool loaded = servicedoc::loadListOrEmpty(
        gUsers, [&] { return SendRequest(inet, service::userListUrl(gCid, gUserId)); },
        QStringLiteral("ユーザー情報取り込み失敗"), [] { return ReadUserFile(); });
    prepareGrid(grid);
    for (int i = 0; i < gUsers.size(); ++i) {
        // The grid grows one row per user: after user i there are i + 2 rows, the header included.
        grid.setRows(i + 2);
        grid.setText(i + 1, 1, gUsers[i].UID);
        grid.setText(i + 1, 2, PasswordMask(gUsers[i].UPW));
        grid.setText(i + 1, 3, gUsers[i].UNAME);
    }
    if (grid.rows() > 1) {
        grid.setGridRow(1);
    }
    for (int col = 0; col < grid.cols(); ++col) {
        FitGridColumn(grid, col);
    }
    // Row 0 is the header, so ending on it leaves no user chosen, and cmdUpd_Click on frmUser then
    // asks for a choice.
    grid.setGridRow(0);
    return loaded;
}
