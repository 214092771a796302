#pragma once

#include <QList>
#include <QWidget>

#include "plan/CoverageLoss.h"
#include "plan/LiveFieldReview.h"

namespace vantora {

// What pasting the planned keyword field would change against the live one, word by word,
// with a warning when it drops a word of a search the app ranks for.
class LiveFieldComparison : public QWidget {
    Q_OBJECT

public:
    LiveFieldComparison(const LiveFieldReview& review, const QList<CoverageLoss>& losses,
                        bool previewing, QWidget* parent = nullptr);
};

} // namespace vantora
