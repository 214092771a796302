#pragma once

#include <QAccessibleWidget>

namespace vantora {

class PopUpButton;

// What assistive technology is told of a pop-up button: a combo box, named by its title, whose
// value is the item it shows, that opens its list when asked.
class PopUpButtonAccessible : public QAccessibleWidget {
public:
    explicit PopUpButtonAccessible(PopUpButton& button);

    // Has every pop-up button made from now on described by this class; the first call does it.
    static void install();

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    PopUpButton& button() const;
};

} // namespace vantora
