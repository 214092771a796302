#pragma once

#include <QWidget>

class QAbstractButton;

namespace vantora {

class KitLabel;

// A long store text cut to a few lines, with a button that shows all of it or folds it again.
// The page keeps whether it is open, so the choice outlives a redraw; the button asks it to
// unfold or fold the text.
class ExpandableText : public QWidget {
    Q_OBJECT

public:
    ExpandableText(const QString& text, bool expanded, int lines, QWidget* parent = nullptr);

    // Long texts, or texts of more non-empty lines than shown, can be unfolded.
    static bool needsToggle(const QString& text, int lines);

signals:
    // The button was clicked: open says whether the text should now be shown whole.
    void toggleRequested(bool open);

private:
    KitLabel* m_text;
    QAbstractButton* m_toggle;
};

} // namespace vantora
