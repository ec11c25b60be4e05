#pragma once

#include "NodeValues.h"
#include "core/Messages.h"

#include <QList>

// The faults of one document load as the user sees them: the first kShown are each shown with
// ReportError; later ones are only counted, and finish() tells their number in one closing box.
// A document with 1,000 broken rows would otherwise raise tens of thousands of boxes.
namespace servicedoc {

class ShownFaults {
public:
    static constexpr int kShown = 9;

    // The reporter to hand to the readers; valid while this object lives.
    const Reporter& reporter() const { return m_reporter; }
    // Shows the closing box when faults were held back. False when there were: a document
    // with that many faults is not loaded.
    bool finish() const;
    // For a list, whose rows show with their faulty fields empty however many there are: shows
    // how many faults were held back, if any, and the list stands.
    void finishList() const;

private:
    int m_count = 0;
    Reporter m_reporter = [this](const ErrorInfo& error) { show(error); };

    void show(const ErrorInfo& error);
};

// The request of a list document, then its read, each with its failure message (the read's is
// "ＸＭＬの読み込み失敗。"). A list that could not be loaded is emptied, so the grid built from it
// next is empty too: grid rows and list entries always agree, and a command on a row can never
// reach an entry of an earlier list.
template <typename Entry, typename Request, typename Read>
bool loadListOrEmpty(QList<Entry>& list, Request request, const QString& requestFailed, Read read) {
    if (!request()) {
        ShowMessage(requestFailed, dialogs::Icon::Critical);
    } else if (!read()) {
        ShowMessage(QStringLiteral("ＸＭＬの読み込み失敗。"), dialogs::Icon::Critical);
    } else {
        return true;
    }
    list.clear();
    return false;
}

} // namespace servicedoc
