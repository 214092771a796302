#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include "plan/CoverageLoss.h"
#include "plan/LiveFieldReview.h"

namespace vantora {

// The keyword field live in App Store Connect beside the plan: on the left the field with what
// it wastes marked, its 100 characters as a bar and what it costs; on the right what pasting
// the plan adds, drops and keeps, with the ranked searches the plan would stop covering.
class LiveFieldPanel : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QString version;
        bool isFallback = false;
        QString locale;
        LiveFieldReview review;
        bool previewing = false;
        QList<CoverageLoss> losses;
        // What the live field is read against: the plan title and the current subtitle.
        QString title;
        QString subtitle;
        // When the listing was read, and the storefront it stands in for.
        QDateTime capturedAt;
        QString storefront;

        bool operator==(const Inputs& other) const = default;
    };

    explicit LiveFieldPanel(const Inputs& inputs, QWidget* parent = nullptr);

    // Whether the comparison stands beside the field: there is something to add, drop or lose.
    static bool hasComparison(const Inputs& inputs);
    // "Read from App Store Connect: …", the header's explanation, read as of `now`.
    static QString sourceInfo(const Inputs& inputs, const QDateTime& now);
    // "en-US · version 2.1 · read 3 hours ago".
    static QString sourceLine(const Inputs& inputs, const QDateTime& now);
};

} // namespace vantora
