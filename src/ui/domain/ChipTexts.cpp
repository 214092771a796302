/*
 * Chooses the words, symbol names, tooltips and spoken labels of chips and badges by switching on
 * a role, a coverage or a badge kind. The functions keep no state and build on one another:
 * coverageLabel supplies the visible label and is reused inside the spoken ones, and
 * coveragePhrase completes the tooltips that name a covering field. A change to a shared label
 * therefore also changes what a screen reader says. Text beyond the switch cases acts as the
 * fallback.
 */
#include "ui/domain/ChipTexts.h"

#include <algorithm>

namespace vantora::ChipTexts {

namespace {

using Role = WordChipKind::Role;

// The words after "Covered by your " for the covering cases.
QString coveragePhrase(Coverage coverage) {
    // Empty for a coverage that isFull turns down, so callers answer none and partly themselves
    // first; otherwise the tooltip would stop after "Covered by your ".
    return isFull(coverage) ? coverageWords(coverage) : QString();
}

// Only some of the search's words are in the listing: no single field covers it.
const QString partlyCoveredHelp = QStringLiteral("Only some of its words are in your listing");

} // namespace

QString coverageLabel(Coverage coverage) {
    switch (coverage) {
    case Coverage::title:
        return QStringLiteral("Title");
    case Coverage::subtitle:
        return QStringLiteral("Subtitle");
    case Coverage::keywordField:
        return QStringLiteral("Keywords");
    case Coverage::partly:
        return QStringLiteral("Some words");
    case Coverage::none:
        // Leaves the switch for the return below it, which also answers for a value outside the
        // enum; coverageSymbol is built the same way, so label and symbol fall back together.
        break;
    }
    return QStringLiteral("Not covered");
}

QString coverageSymbol(Coverage coverage) {
    switch (coverage) {
    case Coverage::title:
        return QStringLiteral("textformat");
    case Coverage::subtitle:
        return QStringLiteral("text.alignleft");
    case Coverage::keywordField:
        return QStringLiteral("key.horizontal");
    case Coverage::partly:
        return QStringLiteral("circle.lefthalf.filled");
    case Coverage::none:
        break;
    }
    return QStringLiteral("circle.dashed");
}

QString wordChipHelp(const WordChipKind& kind) {
    switch (kind.role) {
    case Role::coverage:
        // None and partly have sentences of their own and must be handled before the general one,
        // which needs a covering field to name.
        if (kind.coverage == Coverage::none) {
            return QStringLiteral("Not covered yet");
        }
        if (kind.coverage == Coverage::partly) {
            return partlyCoveredHelp;
        }
        return QStringLiteral("Covered by your ") + coveragePhrase(kind.coverage);
    case Role::neutral:
    case Role::search:
        // An empty string means no tooltip: a neutral or search word says all it has to in the
        // chip itself.
        return {};
    case Role::gap:
        return QStringLiteral("In searches judged for you, but not in your listing");
    case Role::shared:
        return QStringLiteral("In its title and in yours");
    case Role::add:
        return QStringLiteral("Pasting the plan adds it");
    case Role::drop:
        return QStringLiteral("Pasting the plan drops it");
    case Role::keep:
        return QStringLiteral("Pasting the plan keeps it");
    case Role::wasted:
        return QStringLiteral(
            "Costs characters without adding anything Apple does not already index");
    }
    return {};
}

QString wordChipAccessibleName(const QString& word, const WordChipKind& kind,
                               std::optional<qint64> count) {
    switch (kind.role) {
    case Role::coverage:
        return word + QStringLiteral(", ") + coverageLabel(kind.coverage);
    case Role::neutral:
        // A negative count is raised to 0 just as in wordChipCountText, so the spoken and the
        // visible number agree: -2 is spoken as 0 and drawn as "· 0". Without a count the word is
        // spoken alone.
        return count ? word + QStringLiteral(", ") + QString::number(std::max<qint64>(0, *count))
                     : word;
    case Role::search:
        return word;
    case Role::gap:
        return word + QStringLiteral(", not in your listing");
    case Role::shared:
        return word + QStringLiteral(", in your title too");
    case Role::add:
        // For the plan's three roles the verb comes before the word, so a listener hears what
        // happens to the word first: "adds timer", "drops timer", "keeps timer".
        return QStringLiteral("adds ") + word;
    case Role::drop:
        return QStringLiteral("drops ") + word;
    case Role::keep:
        return QStringLiteral("keeps ") + word;
    case Role::wasted:
        return word + QStringLiteral(", wasted characters");
    }
    return word;
}

QString wordChipCountText(qint64 count) {
    return QStringLiteral("· %1").arg(std::max<qint64>(0, count));
}

QString coverageChipToolTip(Coverage coverage) {
    switch (coverage) {
    case Coverage::none:
        return QStringLiteral(
            "No word of this search is in your title, subtitle or keyword field");
    case Coverage::partly:
        return partlyCoveredHelp;
    // Reached by title, subtitle and keyword field, the cases in which coveragePhrase is relied on
    // to name the field.
    default:
        return QStringLiteral("Covered by your ") + coveragePhrase(coverage);
    }
}

QString coverageChipAccessibleName(Coverage coverage) {
    if (coverage == Coverage::none) {
        return QStringLiteral("Not covered");
    }
    return QStringLiteral("Covered by ") + coverageLabel(coverage);
}

QString coverageChangeThenAccessibleName(Coverage then) {
    // None needs its own words here, since the common prefix would otherwise produce "covered by
    // Not covered". A title coverage gives "with the plan, covered by Title".
    return QStringLiteral("with the plan, ") +
           (then == Coverage::none ? QStringLiteral("not covered")
                                   : QStringLiteral("covered by ") + coverageLabel(then));
}

QString kindBadgeText(KindBadgeKind kind) {
    switch (kind) {
    case KindBadgeKind::yourKind:
        return QStringLiteral("your kind");
    case KindBadgeKind::you:
        return QStringLiteral("You");
    // This kind takes the return after the switch, so its text doubles as the fallback; the
    // tooltip below follows the same pattern and the two stay matched.
    case KindBadgeKind::thisNiche:
        break;
    }
    return QStringLiteral("this niche");
}

QString kindBadgeToolTip(KindBadgeKind kind) {
    switch (kind) {
    case KindBadgeKind::yourKind:
        return QStringLiteral("Vantora judged it the same kind of app as yours");
    case KindBadgeKind::you:
        return {};
    case KindBadgeKind::thisNiche:
        break;
    }
    return QStringLiteral("Among the apps Apple ranks for what you explored");
}

} // namespace vantora::ChipTexts
