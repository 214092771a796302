#pragma once

#include <utility>

#include <QFont>
#include <QHash>
#include <QString>

namespace vantora {

// The key of the last font asked about, made again only when the font changes, and the widths
// and elided forms of texts measured in a font made from it: a table's cells keep their pictures
// by their font and measure the same texts on every paint, and building the key or shaping the
// text each time showed in the profile.
class FontKeyMemo {
public:
    const QString& of(const QFont& font);
    // The width of the text in `font`, a font made from `base` (always the same one), measured
    // once while `base` is the font keyed.
    int advance(const QString& text, const QFont& font, const QFont& base);
    // The text elided on the right to the width in `font`, made from `base` as above, kept for
    // that width while `base` is the font keyed.
    const QString& elided(const QString& text, const QFont& font, const QFont& base, int width);

private:
    QFont m_font;
    QString m_key;
    QHash<QString, int> m_advances;
    QHash<QString, std::pair<int, QString>> m_elided;
};

} // namespace vantora
