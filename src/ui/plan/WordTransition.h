#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace vantora {

// How one word of a packed field, or its share of the meter, is drawn at one moment.
struct WordFrame {
    QString id;      // the word's text, which names it across changes
    QString label;   // what is drawn: the word and its comma; empty for a meter share
    QRectF box;
    QColor colour;
    bool strong = false;
    double opacity = 1;
    double scale = 1;

    bool operator==(const WordFrame& other) const = default;
};

// Carries words named by their text from where they were drawn to a new arrangement: kept words
// slide and recolour, new ones fade in growing from 0.9 about their centre, gone ones fade out
// shrinking where they stood. Without scaling only the fades remain.
class WordTransition {
public:
    // Starts a change from the frames drawn now.
    void begin(const QList<WordFrame>& drawn, bool scales);
    // The frames `progress` of the way (0 at the start, 1 at rest; a spring may pass 1) towards
    // the target. Leaving words come first, so that the others draw over them.
    QList<WordFrame> at(double progress, const QList<WordFrame>& target) const;

    static constexpr double enteringScale = 0.9;

private:
    QList<WordFrame> m_from;
    bool m_scales = true;
};

} // namespace vantora
