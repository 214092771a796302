#pragma once

#include "ui/kit/KitLabel.h"

namespace vantora {

// A title that assistive technology announces as a heading.
class HeadingLabel : public KitLabel {
    Q_OBJECT

public:
    HeadingLabel(const QString& text, TextStyle style, QWidget* parent = nullptr);
};

} // namespace vantora
