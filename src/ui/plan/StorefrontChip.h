#pragma once

#include <QAbstractButton>
#include <QString>

namespace vantora {

// A storefront that already has a plan, as a capsule reading its flag, its name, "Plan" and a
// chevron; clicking it (or Space while it has the focus) opens that storefront's plan.
class StorefrontChip : public QAbstractButton {
    Q_OBJECT

public:
    explicit StorefrontChip(const QString& code, QWidget* parent = nullptr);

    const QString& code() const { return m_code; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_code;
};

} // namespace vantora
