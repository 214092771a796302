#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "plan/CoverageLoss.h"
#include "plan/LiveFieldReview.h"

namespace vantora {

// The keyword field live in App Store Connect beside the plan: what it wastes, and what pasting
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

        bool operator==(const Inputs& other) const = default;
    };

    explicit LiveFieldPanel(const Inputs& inputs, QWidget* parent = nullptr);
};

} // namespace vantora
