#pragma once

#include <QWidget>

namespace vantora {

// The face of a storefront picker's button: the country's flag, its name unless compact, and
// an up-down chevron; spoken as one element, "Storefront: " and the name, in both forms.
class StorefrontButtonLabel : public QWidget {
    Q_OBJECT

public:
    StorefrontButtonLabel(const QString& code, const QString& name, bool compact,
                          QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_flag;
    QString m_name;
    bool m_compact;
};

} // namespace vantora
