#pragma once

#include <QAbstractButton>
#include <QFont>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A button drawn as a link: its title in one colour token, the accent of the current appearance
// unless told otherwise, dimmed while disabled, deeper while pressed and underlined while it
// has the keyboard focus. It is as wide as its title and symbols, and read by its title unless
// the caller names it otherwise.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr, int pixelSize = 13,
                        QFont::Weight weight = QFont::Normal);
    // A link in another colour, its title of medium weight.
    LinkButton(const QString& title, const DynamicColor& colour, QWidget* parent,
               int pixelSize = 13);

    // The colour of the title and its symbols.
    void setColour(const DynamicColor& colour);
    DynamicColor colour() const { return m_colour; }
    // A symbol before the title, four fifths of a line tall, such as a back chevron.
    void setLeadingSymbol(const QString& symbol);
    QString leadingSymbol() const { return m_leading; }
    // A symbol after the title, 4 pixels from it, such as the mark of a page outside the program.
    void setTrailingSymbol(const QString& symbol, int pixelSize);
    QString trailingSymbol() const { return m_symbol; }
    // A link that may be narrower than its title, as one in a narrow panel: it then ends its
    // title in "…", the trailing symbol kept, and shows the whole title as its tooltip.
    void setElides(bool elides);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Where the title starts: after the leading symbol when there is one.
    int titleLeft() const;
    // The room the trailing symbol takes after the title.
    int symbolRoom() const { return m_symbolSize > 0 ? 4 + m_symbolSize : 0; }
    // The title as drawn in the link's width.
    QString shownTitle() const;

    DynamicColor m_colour;
    QString m_leading;
    QString m_symbol;
    int m_symbolSize = 0;
    bool m_elides = false;
};

} // namespace vantora
