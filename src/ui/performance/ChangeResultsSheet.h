#pragma once

#include <QDialog>

#include "publish/ChangeImpact.h"

namespace vantora {

// "Results of your update": what one listing change did to search traffic, coverage and
// ranks. Read-only; the figures are those measured when it opened.
class ChangeResultsSheet : public QDialog {
    Q_OBJECT

public:
    explicit ChangeResultsSheet(const ChangeImpact& impact, QWidget* parent = nullptr);

    const ChangeImpact& impact() const { return m_impact; }

private:
    QWidget* makeTraffic();
    QWidget* makeSearches();

    ChangeImpact m_impact;
};

} // namespace vantora
