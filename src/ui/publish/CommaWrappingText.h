#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

// A field value that may break after each comma: a keyword field has no blanks between its
// entries, so ordinary wrapping would leave it on one overlong line.
class CommaWrappingText : public QWidget {
    Q_OBJECT

public:
    CommaWrappingText(const QString& text, TextStyle style, DynamicColor colour,
                      QWidget* parent = nullptr);

    // The text cut after every comma, each comma kept at the end of its piece; empty pieces
    // stay, so the empty text is one empty piece.
    static QStringList pieces(const QString& text);

    QString text() const { return m_text; }
    void setFontWeight(QFont::Weight weight);

private:
    QString m_text;
};

} // namespace vantora
