#include "ui/settings/KeyPrivacyNote.h"

#include <QHBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

KeyPrivacyNote::KeyPrivacyNote(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The lock is left out where the symbol set has no drawing for it.
    if (SymbolProvider::has(QStringLiteral("lock"))) {
        layout->addWidget(new SymbolGlyph(QStringLiteral("lock"), 11, hueSolid(Hue::neutral), this),
                          0, Qt::AlignTop);
    }
    auto* text = new KitLabel(sentence(), TextStyle::caption, hueColor(Hue::neutral), this);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
}

QString KeyPrivacyNote::sentence() {
    return QStringLiteral("Your key stays on this computer, in the system keyring. Vantora signs short-lived "
                          "tokens itself and talks to Apple directly. Your listings and "
                          "performance data are never uploaded.");
}

} // namespace vantora
