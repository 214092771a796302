#pragma once

#include <QFont>
#include <QString>

namespace vantora {

// The key of the last font asked about, made again only when the font changes: a table's cells
// keep their pictures by their font, and building the key on every paint showed in the profile.
class FontKeyMemo {
public:
    // The font's key; `changed`, when given, tells whether it differs from the last font's.
    const QString& of(const QFont& font, bool* changed = nullptr);

private:
    QFont m_font;
    QString m_key;
};

} // namespace vantora
