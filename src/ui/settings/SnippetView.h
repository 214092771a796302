#pragma once

#include <QScrollArea>

namespace vantora {

class KitLabel;

// A set-up snippet in monospaced type, shown line for line as it is copied. A line wider than
// the window scrolls sideways inside the snippet's own field, so the page around it never does.
class SnippetView : public QScrollArea {
    Q_OBJECT

public:
    explicit SnippetView(const QString& snippet, QWidget* parent = nullptr);

    QString text() const;
    KitLabel* label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The field is as tall as its lines, and taller by the scroll bar while one is needed.
    void fitHeight();

    KitLabel* m_label;
};

} // namespace vantora
