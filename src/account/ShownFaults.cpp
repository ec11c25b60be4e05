/*
 * Counts every reported fault but shows only the first kShown with ReportError. finish and
 * finishList then tell how many were held back, and finish also refuses the load. With kShown 9,
 * twelve faults give nine boxes and then one closing box that names 3.
 */
#include "ShownFaults.h"

#include "core/Messages.h"
#include "core/RequestChannel.h"

namespace servicedoc {

void ShownFaults::show(const ErrorInfo& error) {
    if (++m_count <= kShown) {
        ReportError(error);
    }
}

bool ShownFaults::finish() const {
    // With nine faults or fewer, heldBack is zero or negative, so no closing box appears.
    const int heldBack = m_count - kShown;
    if (heldBack <= 0) {
        return true;
    }
    ShowMessage(QStringLiteral("データに誤りが多いため読み込みを中止しました。\r\n"
                               "ほかに %1 件の誤りがあります。")
                    .arg(heldBack),
                dialogs::Icon::Critical);
    return false;
}

void ShownFaults::finishList() const {
    const int heldBack = m_count - kShown;
    if (heldBack > 0) {
        ShowMessage(QStringLiteral("ほかに %1 件の誤りがあります。").arg(heldBack),
                    dialogs::Icon::Critical);
    }
}

} // namespace servicedoc
