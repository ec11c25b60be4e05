#pragma once

#include "NodeValues.h"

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

private:
    int m_count = 0;
    Reporter m_reporter = [this](const ErrorInfo& error) { show(error); };

    void show(const ErrorInfo& error);
};

} // namespace servicedoc
