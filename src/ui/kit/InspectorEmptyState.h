#pragma once

#include <QScrollArea>

namespace vantora {

// The inspector column with nothing to show: a still, neutral 72-pixel orb with a title and a
// message, centred in the column's height.
class InspectorEmptyState : public QScrollArea {
    Q_OBJECT

public:
    InspectorEmptyState(const QString& title, const QString& message, const QString& symbol,
                        QWidget* parent = nullptr);
};

} // namespace vantora
