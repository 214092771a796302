/*
 * Lays panes out side by side and supplies the handles QSplitter asks for, each painting a thin
 * line inside a possibly wider strip.
 */
#include "ui/kit/PaneSplitter.h"

#include <QPainter>
#include <QSplitterHandle>

#include "ui/kit/Palette.h"

namespace vantora {

namespace {

// The line between two panes, in the middle of the handle.
class PaneDivider : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Rounds down: a handle 9 wide puts the line at 4, the exact middle, and one 8 wide at 3.
        const int x = (width() - 1) / 2;
        painter.fillRect(QRect(x, 0, 1, height()), Palette::separator().resolve(palette()));
    }
};

} // namespace

PaneSplitter::PaneSplitter(int handleWidth, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent) {
    setHandleWidth(handleWidth);
}

QSplitterHandle* PaneSplitter::createHandle() {
    return new PaneDivider(orientation(), this);
}

} // namespace vantora
