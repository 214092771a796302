#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

namespace vantora {

// The small "i" next to a heading whose meaning needs explaining: its tooltip is the
// explanation, and a click opens a popover with the subject above the explanation.
class InfoButton : public QWidget {
    Q_OBJECT

public:
    InfoButton(const QString& text, std::optional<QString> title = std::nullopt,
               QWidget* parent = nullptr);

    // "About <title>", or "More information" without a title.
    static QString accessibleNameFor(const std::optional<QString>& title);

    bool isShown() const { return !m_popover.isNull() && m_popover->isVisible(); }
    // Opens the popover, or closes it when it is open.
    void toggle();
    QWidget* popover() const { return m_popover; }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_text;
    std::optional<QString> m_title;
    bool m_hovering = false;
    QPointer<QWidget> m_popover;
};

} // namespace vantora
