#pragma once

#include <QWidget>

#include "plan/Coverage.h"

namespace vantora {

// A search's coverage now and, when the plan changes it, an arrow and the coverage with the plan.
class CoverageChange : public QWidget {
    Q_OBJECT

public:
    CoverageChange(Coverage now, Coverage then, QWidget* parent = nullptr);
};

} // namespace vantora
