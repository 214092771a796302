#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"

namespace vantora {

class KitLabel;
class LineLimitedLabel;
class SymbolGlyph;

// The symbol and tint of a status of a given tone.
struct StatusTone {
    QString symbol;
    DynamicColor tint;
};
StatusTone statusTone(Hue tone);

// A line of status text after a tinted symbol; long messages wrap under their first line while
// the symbol stays level with it.
class StatusLine : public QWidget {
    Q_OBJECT

public:
    StatusLine(const QString& text, const QString& symbol, DynamicColor tint,
               QWidget* parent = nullptr);
    StatusLine(const QString& text, Hue tone, QWidget* parent = nullptr);

    QString text() const;
    // Shows another sentence; it is read out as the line's name too.
    void setText(const QString& text);
    QString symbol() const;
    // The text in the system font at this size instead of the body style.
    void setTextPixelSize(int pixelSize);
    // Shows at most this many lines, the last cut with "…" (the whole text in the tooltip), and
    // breaks a word wider than the line: for a line that quotes what the user typed.
    void setMaxLines(int maxLines);

private:
    KitLabel* m_text;
    LineLimitedLabel* m_limited = nullptr;
    SymbolGlyph* m_symbol;
};

} // namespace vantora
