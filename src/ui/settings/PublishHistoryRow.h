#pragma once

#include <QWidget>

#include "connect/PublishLogEntry.h"

namespace vantora {

// One write in the publish history: how it ended, the app and version, where it was asked for,
// when, and what happened in each locale.
class PublishHistoryRow : public QWidget {
    Q_OBJECT

public:
    explicit PublishHistoryRow(const PublishLogEntry& entry, QWidget* parent = nullptr);

    // Every line as shown, one a line; what a screen reader says for the row.
    QString shownText() const { return accessibleName(); }
};

} // namespace vantora
