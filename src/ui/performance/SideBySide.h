#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace vantora {

// Two or more views next to each other, `spacing` apart, when at least `minWidth` is offered;
// stacked 28 pixels apart when not.
class SideBySide : public QWidget {
    Q_OBJECT

public:
    SideBySide(QList<QWidget*> views, int spacing, int minWidth, QWidget* parent = nullptr);

    static constexpr int stackedSpacing = 28;
    static bool fitsSideBySide(int width, int minWidth) { return width >= minWidth; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* m_layout;
    int m_spacing;
    int m_minWidth;
};

} // namespace vantora
