#pragma once

#include <optional>

#include "ui/kit/FieldBadge.h"
#include "ui/kit/WellFrame.h"

namespace vantora {

class KitLabel;

// A listing field's current value in an inset well, with a badge at the trailing edge saying
// where the value comes from. The value wraps before the badge is squeezed.
class FieldWell : public WellFrame {
    Q_OBJECT

public:
    FieldWell(const QString& value, std::optional<FieldBadge> badge, QWidget* parent = nullptr);

    KitLabel* valueLabel() const { return m_value; }

private:
    KitLabel* m_value;
};

} // namespace vantora
