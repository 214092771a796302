#include "ui/settings/SnippetView.h"

#include <QScrollBar>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

SnippetView::SnippetView(const QString& snippet, QWidget* parent)
    : QScrollArea(parent)
    , m_label(new KitLabel(snippet, TextStyle::code, Palette::textPrimary())) {
    m_label->setPixelFont(11, QFont::Normal);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(m_label);
    m_label->setAutoFillBackground(false);
    // The well behind shows through: the field paints nothing of its own.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fitHeight();
}

QString SnippetView::text() const {
    return m_label->text();
}

QSize SnippetView::sizeHint() const {
    return {m_label->sizeHint().width(), height()};
}

QSize SnippetView::minimumSizeHint() const {
    return {40, height()};
}

void SnippetView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitHeight();
}

void SnippetView::fitHeight() {
    const int lines = m_label->sizeHint().height();
    const bool sideways = m_label->sizeHint().width() > width();
    const int bar = sideways ? horizontalScrollBar()->sizeHint().height() : 0;
    if (height() != lines + bar || minimumHeight() != lines + bar) {
        setFixedHeight(lines + bar);
    }
}

} // namespace vantora
