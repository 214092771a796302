/*
 * Builds a scrolling page around one column, whose position and width are set through the margins
 * of the holder's layout. Each resize works those margins out again from the viewport's width, and
 * a palette change recolours the canvas. Blocks sit above a fixed tail of two layout items, which
 * addBlock relies on when it inserts.
 */
#include "ui/kit/Page.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/kit/Palette.h"
#include "ui/kit/ScrollBarBacking.h"

namespace vantora {
namespace {

constexpr int sideMargin = 32;
constexpr int topMargin = 28;
constexpr int bottomMargin = 44;
constexpr int blockSpacing = 32;

} // namespace

PageColumn pageColumn(int viewportWidth, int maxWidth) {
    // With a maximum of 720, a viewport of 1000 gives width 720 at x 140, and one of 500 gives
    // width 436 at x 32. Below 64 pixels the width stays at 0 instead of going negative.
    const int width = std::max(0, std::min(maxWidth, viewportWidth - 2 * sideMargin));
    return {std::max(0, (viewportWidth - width) / 2), width};
}

Page::Page(int maxWidth, QWidget* parent)
    : QScrollArea(parent)
    , m_maxWidth(maxWidth)
    , m_column(new QWidget)
    , m_blocks(new QVBoxLayout(m_column)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_blocks->setContentsMargins(0, 0, 0, 0);
    m_blocks->setSpacing(blockSpacing);
    // A zero-height anchor after the last block keeps the gap before the page's end.
    auto* anchor = new QWidget;
    anchor->setObjectName(QStringLiteral("page-bottom"));
    anchor->setFixedHeight(0);
    // The spacing of 32 above the anchor and the bottom margin of 44 make up the 76 pixels after
    // the last block.
    m_blocks->addWidget(anchor);
    m_blocks->addStretch(1);

    auto* holder = new QWidget;
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(sideMargin, topMargin, sideMargin, bottomMargin);
    outer->addWidget(m_column);
    setWidget(holder);
    // Has to follow setWidget, since paintCanvas uses widget() without a null check.
    paintCanvas();
    // A page stands on the canvas, so its bar can be filled with it and repaint alone.
    ScrollBarBacking::fill(*this, Palette::canvas());
}

void Page::addBlock(QWidget* block) {
    // Before the anchor and the closing stretch.
    m_blocks->insertWidget(m_blocks->count() - 2, block);
}

void Page::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeColumn();
}

void Page::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        paintCanvas();
    }
}

void Page::placeColumn() {
    const int viewportWidth = viewport()->width();
    const PageColumn column = pageColumn(viewportWidth, m_maxWidth);
    // The right margin takes whatever is left, including an odd pixel: a viewport of 1001 with a
    // column of 720 gets 140 on the left and 141 here.
    const int right = std::max(0, viewportWidth - column.x - column.width);
    widget()->layout()->setContentsMargins(column.x, topMargin, right, bottomMargin);
}

void Page::paintCanvas() {
    const QColor canvas = Palette::canvas().resolve(palette());
    for (QWidget* surface : {static_cast<QWidget*>(viewport()), widget()}) {
        QPalette p = surface->palette();
        // A surface that already has the colour is skipped, which spares its children a needless
        // palette update.
        if (p.color(QPalette::Window) != canvas) {
            p.setColor(QPalette::Window, canvas);
            surface->setPalette(p);
        }
        surface->setAutoFillBackground(true);
    }
}

} // namespace vantora
