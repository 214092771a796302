/*
 * Toggles a popup list from a button: a click closes the list that is open, or has the subclass
 * build a new one and shows it under the button. A list is never reused, since it deletes itself
 * on closing.
 */
#include "ui/shell/SwitcherControl.h"

#include <QVBoxLayout>

#include "ui/kit/SwitcherButton.h"
#include "ui/shell/SwitcherList.h"

namespace vantora {

SwitcherControl::SwitcherControl(QWidget* icon, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_button(new SwitcherButton(icon, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setAccessibleDescription(hint);
    connect(m_button, &QAbstractButton::clicked, this, &SwitcherControl::openList);
}

SwitcherList* SwitcherControl::list() const {
    return m_list;
}

void SwitcherControl::openList() {
    // The guarded pointer turns null once the closed list is deleted, and the next call then
    // builds a fresh one.
    if (m_list) {
        m_list->close();
        return;
    }
    m_list = buildList();
    m_list->popUpBelow(m_button);
}

} // namespace vantora
