#pragma once

#include <functional>

#include <QWidget>

class QAbstractButton;

namespace vantora {

class KitLabel;

// A long store text cut to a few lines, with a button that shows all of it or folds it again.
// The page keeps whether it is open, so the choice outlives a redraw.
class ExpandableText : public QWidget {
    Q_OBJECT

public:
    ExpandableText(const QString& text, bool expanded, int lines,
                   std::function<void(bool)> onToggle, QWidget* parent = nullptr);

    // Long texts, or texts of more non-empty lines than shown, can be unfolded.
    static bool needsToggle(const QString& text, int lines);

private:
    KitLabel* m_text;
    QAbstractButton* m_toggle;
};

} // namespace vantora
