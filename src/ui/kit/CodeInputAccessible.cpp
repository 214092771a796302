/*
 * Registers a Qt accessibility factory that recognises the line edit inside a code field and
 * describes it with a CodeInputAccessible. That interface reads its value from the field, not from
 * the edit.
 */
#include "ui/kit/CodeInputAccessible.h"

#include <QLineEdit>

#include "ui/kit/CodeField.h"

namespace vantora {

namespace {

QAccessibleInterface* codeInputAccessibleFactory(const QString&, QObject* object) {
    auto* input = qobject_cast<QLineEdit*>(object);
    // An edit qualifies only if its parent is a CodeField that names this very edit as its input.
    // Other objects get nullptr, which leaves them to Qt's other factories.
    const auto* field = input != nullptr ? qobject_cast<const CodeField*>(input->parent()) : nullptr;
    if (field != nullptr && field->input() == input) {
        return new CodeInputAccessible(*input, *field);
    }
    return nullptr;
}

} // namespace

CodeInputAccessible::CodeInputAccessible(QLineEdit& input, const CodeField& field)
    : QAccessibleWidget(&input, QAccessible::EditableText)
    , m_field(field) {}

void CodeInputAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&codeInputAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString CodeInputAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return CodeField::accessibleValue(m_field.code());
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State CodeInputAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    return state;
}

} // namespace vantora
