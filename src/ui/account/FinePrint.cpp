/*
 * Shows the consent sentence as rich text with its colours written into the markup. Since such
 * colours do not follow the palette by themselves, restyle() builds the text again on each palette
 * change.
 */
#include "ui/account/FinePrint.h"

#include <QEvent>

#include "model/ServiceLocations.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

FinePrint::FinePrint(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignHCenter);
    setWordWrap(true);
    // With this off, QLabel emits linkActivated and does not open the link itself, which lets
    // LinkOpener handle it.
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFont(textStyleFont(TextStyle::footnote));
    connect(this, &QLabel::linkActivated, this, [](const QString& link) {
        LinkOpener::open(QUrl(link));
    });
    restyle();
}

void FinePrint::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
}

void FinePrint::restyle() {
    const bool dark = KitPaint::isDark(this);
    const QString ink = Palette::textTertiary().resolve(dark).name();
    const QString link = hueColor(Hue::accent).resolve(dark).name();
    // One arg() call with three values replaces all places at once, so percent escapes in the
    // encoded address are not mistaken for placeholders.
    const QString text =
        QStringLiteral("<span style=\"color:%1\">By continuing you agree to Vantora's "
                       "<a style=\"color:%2; text-decoration:none\" href=\"%3\">Privacy "
                       "Policy</a>.</span>")
            .arg(ink, link, ServiceLocations::privacyURL().toString(QUrl::FullyEncoded));
    if (text != QLabel::text()) {
        setText(text);
    }
}

} // namespace vantora
