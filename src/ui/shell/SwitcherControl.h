#pragma once

#include <QPointer>
#include <QWidget>

namespace vantora {

class SwitcherButton;
class SwitcherList;

// A sidebar switcher: its button, and the list the button opens under itself and closes again.
class SwitcherControl : public QWidget {
    Q_OBJECT

public:
    SwitcherButton* button() const { return m_button; }
    // The list while it is open.
    SwitcherList* list() const;
    // Opens the list, or closes the one open.
    void openList();

protected:
    // hint says what the button shows; the button owns the icon.
    SwitcherControl(QWidget* icon, const QString& hint, QWidget* parent);

    // A new list with the switcher's rows and actions.
    virtual SwitcherList* buildList() = 0;

private:
    SwitcherButton* m_button;
    QPointer<SwitcherList> m_list;
};

} // namespace vantora
