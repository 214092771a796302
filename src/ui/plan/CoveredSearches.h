#pragma once

#include <QStringList>
#include <QWidget>

namespace vantora {

// The searches a field already covers, as chips under a counted heading.
class CoveredSearches : public QWidget {
    Q_OBJECT

public:
    explicit CoveredSearches(const QStringList& searches, QWidget* parent = nullptr);
};

} // namespace vantora
