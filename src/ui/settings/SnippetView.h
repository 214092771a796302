#pragma once

#include "ui/kit/AnywhereWrapLabel.h"

namespace vantora {

// A set-up snippet in monospaced type, line for line as it is copied. A line wider than the
// snippet's field wraps inside it at spaces only, so no option is torn from its dashes and no
// quoted path is cut while it fits on a line; a word longer than a whole line (a long path)
// breaks after its last "/" that fits, or where it must. The field is never cut and never
// scrolls sideways; its text is selectable and copies as it reads, without those breaks.
class SnippetView : public AnywhereWrapLabel {
    Q_OBJECT

public:
    explicit SnippetView(const QString& snippet, QWidget* parent = nullptr);

protected:
    QList<int> lineLengths(int width) const override;
};

} // namespace vantora
