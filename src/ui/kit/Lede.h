#pragma once

#include "ui/kit/KitLabel.h"

namespace vantora {

// The introductory paragraph under a page's header: wraps to its full height and can be
// selected and copied.
class Lede : public KitLabel {
    Q_OBJECT

public:
    explicit Lede(const QString& text, QWidget* parent = nullptr);
};

} // namespace vantora
