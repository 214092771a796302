/*
 * Words the texts of the rankings page, such as its count line, check status, dialogs and menu
 * items, and filters and sorts its lines. The functions keep no state: each result comes from the
 * arguments and fixed wording, with the storefront's name, short dates and the shortcut's spelling
 * asked of helpers. Counts choose between singular and plural.
 */
#include "ui/rankings/RankingsTexts.h"

#include <QKeySequence>

#include "model/Storefront.h"
#include "ui/rankings/RankingsOrder.h"
#include "ui/kit/ShortDayText.h"

namespace vantora {

QString RankingsTexts::countLine(const QList<RankLine>& lines, const QString& storefront) {
    if (lines.isEmpty()) {
        return QStringLiteral("No searches followed in ") +
               storefrontForCode(storefront).storefrontNameInSentence();
    }
    // Latest ranks of 4, 150 and none give "3 searches", 2 in the top 200 and 1 in the top 10.
    int ranked = 0;
    int top10 = 0;
    for (const RankLine& line : lines) {
        // No bound of 200 is tested here: a line counts as ranked when it has a latest rank.
        if (const std::optional<qint64> rank = line.latestRank()) {
            ++ranked;
            top10 += *rank < 11 ? 1 : 0;
        }
    }
    return QStringLiteral("%1 %2 \u00b7 %3 in the top 200 \u00b7 %4 in the top 10")
        .arg(lines.size())
        .arg(lines.size() == 1 ? QStringLiteral("search") : QStringLiteral("searches"))
        .arg(ranked)
        .arg(top10);
}

std::optional<QString> RankingsTexts::checkStatus(std::optional<std::pair<int, int>> progress,
                                                  const std::optional<QString>& lastCheck,
                                                  const QString& today) {
    // A running check goes before the last one, and with neither there is no status at all.
    if (progress) {
        return QStringLiteral("%1 of %2").arg(progress->first).arg(progress->second);
    }
    if (lastCheck) {
        // The days are compared as text, so both must be written in the same form.
        return *lastCheck == today ? QStringLiteral("Checked today")
                                   : QStringLiteral("Checked ") + shortDayText(*lastCheck);
    }
    return std::nullopt;
}

QString RankingsTexts::checkHelp(int unchecked) {
    if (unchecked == 0) {
        return QStringLiteral("Ranks are checked once a day. The next check is tomorrow.");
    }
    // The shortcut named is the menu command's, written as this desktop writes it.
    const QString shortcut =
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R).toString(QKeySequence::NativeText);
    // The plural and the shortcut are filled in by one call, so a percent sign in the shortcut's
    // text is not taken for a further place.
    return QStringLiteral("Check where you rank for the %1 %2 not checked today (%3)")
        .arg(unchecked)
        .arg(unchecked == 1 ? QStringLiteral("search") : QStringLiteral("searches"), shortcut);
}

QString RankingsTexts::removeTitle(const QStringList& searches) {
    // Only a single search is quoted by name, and the size check is what makes first() valid.
    if (searches.size() == 1) {
        return QStringLiteral("Remove \u201c%1\u201d from Rankings?").arg(searches.first());
    }
    return QStringLiteral("Remove %1 searches from Rankings?").arg(searches.size());
}

QString RankingsTexts::removeMessage(int count) {
    const QString it = count == 1 ? QStringLiteral("it") : QStringLiteral("them");
    // The text has %1 twice, and one arg() fills both.
    return QStringLiteral("Vantora stops following %1 and won't add %1 back when you rank. Add "
                          "Searches brings one back.")
        .arg(it);
}

QString RankingsTexts::info() {
    return QStringLiteral(
        "Every search Vantora finds your app ranking for in Apple's first 200 results is added "
        "here on its own, and you can add your own. Each stays until you remove it, even when a "
        "new analysis drops it. Ranks are checked once a day while Vantora is open; Last 7 days "
        "draws the week, green when you climbed and orange when you fell. Click a search to see "
        "the apps Apple shows first for it.");
}

QList<RankLine> RankingsTexts::filtered(const QList<RankLine>& lines, const QString& filter) {
    // An empty filter gives the whole list. Otherwise a match anywhere in the search counts,
    // whatever its case, so "NOTE" finds "my notes", and the order is kept.
    if (filter.isEmpty()) {
        return lines;
    }
    QList<RankLine> shown;
    for (const RankLine& line : lines) {
        if (line.entry.search.contains(filter, Qt::CaseInsensitive)) {
            shown.append(line);
        }
    }
    return shown;
}

QList<RankLine> RankingsTexts::sorted(QList<RankLine> lines, RankColumn column, bool ascending) {
    // The order object lasts for this call only, so nothing is reused from an earlier sort; code
    // that wants rows to keep their places holds a RankingsOrder of its own.
    return RankingsOrder().arrange(std::move(lines), column, ascending);
}

QString RankingsTexts::copyItemTitle(int count) {
    return count == 1 ? QStringLiteral("Copy Search") : QStringLiteral("Copy %1 Searches").arg(count);
}

QString RankingsTexts::removeItemTitle(int count) {
    return count == 1 ? QStringLiteral("Remove from Rankings\u2026")
                      : QStringLiteral("Remove %1 from Rankings\u2026").arg(count);
}

} // namespace vantora
