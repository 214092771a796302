#pragma once

#include <QString>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// How a card's figure reads: plain, out of a total, a change from one value to another, or
// nothing (an en dash).
struct MetricValue {
    enum class Kind { plain, ofTotal, change, empty };
    Kind kind = Kind::empty;
    QString text;  // plain, ofTotal; the new value of a change
    QString other; // the total of ofTotal; the old value of a change

    static MetricValue plain(QString text) { return {Kind::plain, std::move(text), {}}; }
    static MetricValue ofTotal(QString text, QString total) {
        return {Kind::ofTotal, std::move(text), std::move(total)};
    }
    static MetricValue change(QString from, QString to) {
        return {Kind::change, std::move(to), std::move(from)};
    }
    static MetricValue empty() { return {}; }

    friend bool operator==(const MetricValue&, const MetricValue&) = default;
};

// The colour of a change's old value: tertiary for the en dash of "nothing before", else
// secondary on a tile and primary on a card.
DynamicColor changeFromColour(const QString& from, bool tile);
// The colour of a change's new value: the accent on a card, primary text on a tile.
DynamicColor changeToColour(bool tile);

} // namespace vantora
