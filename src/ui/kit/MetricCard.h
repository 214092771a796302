#pragma once

#include <optional>

#include <QWidget>

#include "ui/kit/MetricValue.h"

class QBoxLayout;

namespace vantora {

class KitLabel;
class LineLimitedLabel;
class MotionPreference;
class RollingFigure;
class SymbolGlyph;

// One headline figure on a raised card or a flat tile: a caption, the value, an optional note
// line, then optional extra views. Cards in a row take the height of the tallest.
class MetricCard : public QWidget {
    Q_OBJECT

public:
    enum class Style { card, tile };

    struct Content {
        QString label;
        MetricValue value;
        std::optional<QString> note;
        std::optional<QString> noteSymbol;
        std::optional<QString> help;
        Style style = Style::card;

        friend bool operator==(const Content&, const Content&) = default;
    };

    explicit MetricCard(Content content, QWidget* trailing = nullptr, QWidget* accessory = nullptr,
                        QWidget* parent = nullptr);

    const Content& content() const { return m_content; }
    // Shows a new value of the same kind in place, its figure rolling to the new digits unless
    // motion is reduced; false, and nothing changed, for a value of another kind.
    bool setValue(const MetricValue& value, bool reduceMotion);
    // Shows new content of the same make in place: the value rolls as setValue's does, the note
    // and the help are replaced. False, and nothing changed, when the label, the style, the
    // value's kind or whether there is a note or its symbol differ: the caller makes a new card.
    bool setContent(const Content& content, bool reduceMotion);
    // The figure that rolls when the value changes; none for an empty value.
    RollingFigure* figure() const { return m_figure; }
    // The texts of the value as shown, in order ("12", "of 30"; "–", "→", "14").
    QStringList valueTexts() const;
    // Whether the trailing view stands under the value, for want of room beside it.
    bool valueRowStacked() const;
    // Makes the card stand in for its figures while they are counted: the value and the note
    // keep their room under shimmering blocks, so the counted card takes the same place.
    void showWaiting(const MotionPreference* motion = nullptr);
    // Colours the note and its symbol, for a note that speaks of a rise or a fall.
    void setNoteTint(const DynamicColor& tint);
    // The note's colour as shown; empty without a note.
    std::optional<DynamicColor> noteColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSkeletons();

    Content m_content;
    QWidget* m_valueRow;
    QWidget* m_valueView = nullptr;
    QWidget* m_trailing = nullptr;
    RollingFigure* m_figure = nullptr;
    // The total of a figure out of a total, or the old value of a change.
    KitLabel* m_other = nullptr;
    LineLimitedLabel* m_note = nullptr;
    SymbolGlyph* m_noteSymbol = nullptr;
    QWidget* m_valueSkeleton = nullptr;
    QWidget* m_noteSkeleton = nullptr;
};

// Cards side by side, 16 pixels apart, all as tall as the tallest.
class MetricCardRow : public QWidget {
    Q_OBJECT

public:
    explicit MetricCardRow(QList<QWidget*> cards, QWidget* parent = nullptr);
};

} // namespace vantora
