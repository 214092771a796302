/*
 * Lays out a lock symbol beside one wrapped sentence about where the key is kept. The look given
 * to the constructor picks the spacing, text style and colour once; nothing here changes them
 * later. The sentence comes from a static method, so it can be read without making a widget.
 */
#include "ui/settings/KeyPrivacyNote.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

KeyPrivacyNote::KeyPrivacyNote(QWidget* parent, Look look)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look == Look::page ? 8 : 6);
    const TextStyle style = look == Look::page ? TextStyle::caption : TextStyle::footnote;
    auto* text = new KitLabel(sentence(), style,
                              look == Look::page ? hueColor(Hue::neutral) : hueSolid(Hue::neutral),
                              this);
    text->setWordWrap(true);
    // The lock is left out where the symbol set has no drawing for it; it stands level with the
    // sentence's first line.
    if (SymbolProvider::has(QStringLiteral("lock"))) {
        auto* lock = new SymbolGlyph(QStringLiteral("lock"), 11, hueSolid(Hue::neutral), this);
        auto* column = new QVBoxLayout();
        column->setContentsMargins(0, 0, 0, 0);
        // Half of what the line height leaves over the 11-pixel lock goes above it: a 16-pixel
        // line gives (16 - 11) / 2 = 2 in whole pixels. A line shorter than the lock gives 0, not
        // a negative gap.
        column->addSpacing(std::max(0, (QFontMetrics(text->font()).height() - 11) / 2));
        column->addWidget(lock);
        column->addStretch(1);
        layout->addLayout(column);
    }
    layout->addWidget(text, 1, Qt::AlignTop);
}

QString KeyPrivacyNote::sentence() {
    return QStringLiteral("Your key stays on this computer, in the system keyring. Vantora signs short-lived "
                          "tokens itself and talks to Apple directly. Your listings and "
                          "performance data are never uploaded.");
}

} // namespace vantora
