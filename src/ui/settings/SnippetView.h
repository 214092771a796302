#pragma once

#include "ui/kit/AnywhereWrapLabel.h"

namespace vantora {

// A set-up snippet in monospaced type, line for line as it is copied. A line wider than the
// snippet's field (a command naming a long path) wraps inside it, between words or within a
// word, so the field is never cut and never scrolls sideways.
class SnippetView : public AnywhereWrapLabel {
    Q_OBJECT

public:
    explicit SnippetView(const QString& snippet, QWidget* parent = nullptr);
};

} // namespace vantora
