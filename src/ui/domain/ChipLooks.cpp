/*
 * Turns a word's role, a coverage or a kind of badge into the ChipLook a chip is drawn from. The
 * wording comes from ChipTexts and the colours from the hue helpers and the palette, so what is
 * settled here is which of them go together. One mapping from coverage to hue serves both the word
 * chips and the coverage chips, which keeps a coverage in the same colour in either.
 */
#include "ui/domain/ChipLooks.h"

#include "ui/domain/ChipTexts.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"

namespace vantora {
namespace {

// A coverage of none breaks out to the neutral return instead of a default label, so a compiler
// that checks enum switches can still point out a new value that has no case.
Hue coverageHue(Coverage coverage) {
    switch (coverage) {
    case Coverage::title:
        return Hue::accent;
    case Coverage::subtitle:
        return Hue::indigo;
    case Coverage::keywordField:
        return Hue::teal;
    case Coverage::partly:
        return Hue::warning;
    case Coverage::none:
        break;
    }
    return Hue::neutral;
}

} // namespace

namespace ChipLooks {

ChipLook word(const QString& word, const WordChipKind& kind, std::optional<qint64> count) {
    using Role = WordChipKind::Role;
    ChipLook look;
    look.text = word;
    look.pixelSize = 12;
    look.weight = kind.role == Role::gap ? QFont::DemiBold : QFont::Medium;
    look.paddingX = 9;
    look.paddingY = 3;
    look.toolTip = ChipTexts::wordChipHelp(kind);
    look.accessibleName = ChipTexts::wordChipAccessibleName(word, kind, count);
    // Every role starts from the neutral wash and the primary text colour, and the switch changes
    // only what differs: a search word keeps both, and a shared word adds just its suffix.
    look.fill = hueWash(Hue::neutral);
    look.foreground = Palette::textPrimary();
    switch (kind.role) {
    case Role::coverage:
        look.foreground = hueColor(coverageHue(kind.coverage));
        look.fill = hueWash(coverageHue(kind.coverage));
        break;
    case Role::neutral:
        look.foreground = hueColor(Hue::neutral);
        // The test is whether a count was given, not whether it is above zero: a count of 0 shows
        // "· 0", while no count shows no suffix.
        if (count) {
            look.suffix = ChipTexts::wordChipCountText(*count);
            look.suffixColour = hueSolid(Hue::neutral);
        }
        break;
    case Role::search:
        break;
    case Role::gap:
        look.foreground = hueColor(Hue::accent);
        look.fill = hueWash(Hue::accent);
        break;
    case Role::shared:
        look.suffix = QStringLiteral("· you too");
        look.suffixColour = hueSolid(Hue::neutral);
        break;
    case Role::add:
        look.symbol = QStringLiteral("plus");
        look.foreground = hueColor(Hue::success);
        look.fill = hueWash(Hue::success);
        break;
    case Role::drop:
        look.foreground = hueSolid(Hue::neutral);
        look.struck = true;
        break;
    case Role::keep:
        look.fill = Palette::surface();
        look.bordered = true;
        break;
    case Role::wasted:
        look.foreground = hueColor(Hue::warning);
        look.fill = hueWash(Hue::warning);
        break;
    }
    return look;
}

ChipLook coverage(Coverage coverage) {
    ChipLook look = ChipLook::badge(ChipTexts::coverageLabel(coverage),
                                    hueColor(coverageHue(coverage)), hueWash(coverageHue(coverage)));
    // A badge made from label and colours alone lacks the symbol, tooltip and spoken name, so they
    // are set afterwards.
    look.symbol = ChipTexts::coverageSymbol(coverage);
    look.toolTip = ChipTexts::coverageChipToolTip(coverage);
    look.accessibleName = ChipTexts::coverageChipAccessibleName(coverage);
    return look;
}

ChipLook kindBadge(KindBadgeKind kind) {
    const bool you = kind == KindBadgeKind::you;
    ChipLook look = ChipLook::badge(ChipTexts::kindBadgeText(kind),
                                    you ? Palette::textPrimary() : hueColor(Hue::accent),
                                    you ? hueWash(Hue::neutral) : hueWash(Hue::accent));
    look.toolTip = ChipTexts::kindBadgeToolTip(kind);
    return look;
}

} // namespace ChipLooks

} // namespace vantora
