#pragma once

#include <QFont>
#include <QHash>
#include <QString>

namespace vantora {

// The key of the last font asked about, made again only when the font changes, and the widths
// of texts measured in a font made from it: a table's cells keep their pictures by their font
// and measure the same texts on every paint, and building the key or shaping the text each time
// showed in the profile.
class FontKeyMemo {
public:
    const QString& of(const QFont& font);
    // The width of the text in `font`, a font made from `base` (always the same one), measured
    // once while `base` is the font keyed.
    int advance(const QString& text, const QFont& font, const QFont& base);

private:
    QFont m_font;
    QString m_key;
    QHash<QString, int> m_advances;
};

} // namespace vantora
