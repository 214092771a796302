#pragma once

#include <optional>

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// A labelled value in a small well with an optional note: stacked, or wide with the value at
// the trailing edge.
class Tile : public QWidget {
    Q_OBJECT

public:
    struct Note {
        QString text;
        DynamicColor tint;
        QString symbol;
    };

    Tile(const QString& label, const QString& value, std::optional<Note> note, bool wide,
         QWidget* parent = nullptr);

    // Short values (under 13 characters) get the large rounded figure, longer ones 15 pixels.
    static bool usesLargeValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
