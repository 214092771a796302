#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace vantora {

class CodeField;

// What assistive technology is told of a code field's hidden entry: an editable text named
// "Six-digit code" whose value is the code spelled out ("1 2 3"), or "Empty" before a digit.
class CodeInputAccessible : public QAccessibleWidget {
public:
    CodeInputAccessible(QLineEdit& input, const CodeField& field);

    // Has every code field's entry described by this class; the first call does it.
    static void install();

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

private:
    const CodeField& m_field;
};

} // namespace vantora
