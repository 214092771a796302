/*
 * Words everything the exploration's screen says about its searches: the header, scoring progress,
 * verdicts, origins, menu titles and tool tips. Each function builds its text from its arguments
 * alone and keeps no state, so calls can come in any order. Missing values are part of the input,
 * and the functions test for them before reading, mostly by returning early. The helpers at the
 * top hold the shared rules for progress, origin prefixes, trimming and plurals.
 */
#include "ui/explore/ExploreTexts.h"

#include "plan/TextRules.h"

namespace vantora {

namespace {

// A lead of "popularity " with the pair 3 and 40 gives "popularity 3 of 40"; the lead must bring
// its own trailing space.
QString exploreTextsProgress(const QString& lead, std::pair<int, int> progress) {
    return lead + QString::number(progress.first) + QStringLiteral(" of ") +
           QString::number(progress.second);
}

// Origins are strings with a kind in front, such as "title:Foo", which yields "Foo" for the prefix
// "title:". Order and duplicates stay as they were, and a bare "desc" does not match "desc:".
QStringList exploreTextsAfter(const QStringList& origins, const QString& prefix) {
    QStringList texts;
    for (const QString& origin : origins) {
        if (origin.startsWith(prefix)) {
            texts << origin.mid(prefix.size());
        }
    }
    return texts;
}

QString exploreTextsTrimSpaces(QString text) {
    qsizetype start = 0;
    while (start < text.size() && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t'))) {
        ++start;
    }
    qsizetype end = text.size();
    // Stopping at start keeps a text of only blanks from running past its beginning; it comes out
    // empty. For a space, "a" and a tab, start is 1 and end is 2, so one character is left.
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t'))) {
        --end;
    }
    return text.mid(start, end - start);
}

// Only a count of exactly 1 takes the singular, which is returned as it is. Zero takes the plural,
// and that text must hold %1 for the number.
QString exploreTextsCounted(const QString& one, const QString& many, qsizetype count) {
    return count == 1 ? one : many.arg(count);
}

} // namespace

QString ExploreTexts::headerSentence(const ExploreResults& results) {
    // A rank comparison takes precedence: when rankedFor is set, the apps in the results are not
    // mentioned at all.
    if (results.rankedFor) {
        QString sentence = QStringLiteral("Searches where ") + brandPart(results.rankedFor->name) +
                           QStringLiteral(" is in Apple's first 200 results, out of ") +
                           QString::number(results.rankedFor->checked) +
                           QStringLiteral(" Vantora checked.");
        // Added only when some searches went unchecked, so the count before it is not taken for
        // the full set.
        if (results.rankedFor->unchecked >= 1) {
            sentence += QStringLiteral(" Apple stopped answering before the last ") +
                        QString::number(results.rankedFor->unchecked) + QLatin1Char('.');
        }
        return sentence;
    }
    if (!results.apps.isEmpty()) {
        return QStringLiteral("Searches people make around it, from Apple's suggestions and the ") +
               QString::number(results.apps.size()) + QStringLiteral(" apps Apple shows for it");
    }
    return QStringLiteral("Searches people make around it, from Apple's suggestions");
}

std::optional<QString> ExploreTexts::scoringStatus(std::optional<std::pair<int, int>> popularity,
                                                   std::optional<std::pair<int, int>> difficulty) {
    QStringList parts;
    if (popularity) {
        parts << exploreTextsProgress(QStringLiteral("popularity "), *popularity);
    }
    if (difficulty) {
        parts << exploreTextsProgress(QStringLiteral("difficulty "), *difficulty);
    }
    // None, rather than a bare "Scoring", when neither lookup is running. With both running it
    // reads like "Scoring popularity 3 of 40, difficulty 1 of 40".
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("Scoring ") + parts.join(QStringLiteral(", "));
}

ExploreTexts::Verdict ExploreTexts::verdict(std::optional<int> popularity,
                                            const std::optional<Difficulty::Score>& difficulty) {
    // Both scores are needed for a verdict, and the tests below read them without checking again.
    if (!popularity || !difficulty) {
        return {QStringLiteral("Not scored yet"), QStringLiteral("hourglass"), std::nullopt};
    }
    // Low popularity is judged before difficulty: a popularity of 24 with a difficulty of 90 still
    // reads as few people searching.
    if (*popularity < 25) {
        return {QStringLiteral("Few people search it"), QStringLiteral("person"), std::nullopt};
    }
    // From 40 to 74 it is "not easy", from 75 on "hard". A difficulty of 39 with a popularity of
    // 25 falls through to the success verdict.
    if (difficulty->value >= 40) {
        return {QStringLiteral("People search it, but it's ") +
                    (difficulty->value >= 75 ? QStringLiteral("hard") : QStringLiteral("not easy")) +
                    QStringLiteral(" to rank for"),
                QStringLiteral("flag"), Hue::warning};
    }
    return {QStringLiteral("Popular and easy"), QStringLiteral("star.fill"), Hue::success};
}

// Rows come in the order of the tests below, not in that of origins, and each kind adds at most
// one row however many entries it has.
QList<ExploreTexts::Origin> ExploreTexts::originRows(
    const QStringList& origins, const std::optional<ExploreResults::RankedFor>& rankedFor) {
    QList<Origin> rows;
    if (origins.contains(QStringLiteral("seed"))) {
        rows << Origin{QStringLiteral("You typed it"), QStringLiteral("person.crop.circle")};
    }
    if (origins.contains(QStringLiteral("name"))) {
        rows << Origin{QStringLiteral("In the name of ") +
                           (rankedFor ? brandPart(rankedFor->name) : QStringLiteral("the app")),
                       QStringLiteral("textformat")};
    }
    // All typed hints share one row, quoted and joined by commas. Trimming keeps a hint that ends
    // in a space from showing a gap before the closing quote.
    if (const QStringList hints = exploreTextsAfter(origins, QStringLiteral("hint:")); !hints.isEmpty()) {
        QStringList quoted;
        for (const QString& hint : hints) {
            quoted << QStringLiteral("“") + exploreTextsTrimSpaces(hint) + QStringLiteral("”");
        }
        rows << Origin{QStringLiteral("Suggested by App Store autocomplete after typing ") +
                           quoted.join(QStringLiteral(", ")),
                       QStringLiteral("keyboard")};
    }
    if (const QStringList titles = exploreTextsAfter(origins, QStringLiteral("title:")); !titles.isEmpty()) {
        rows << Origin{QStringLiteral("In the name of ") + titles.join(QStringLiteral(", ")),
                       QStringLiteral("textformat")};
    }
    if (const QStringList descs = exploreTextsAfter(origins, QStringLiteral("desc:")); !descs.isEmpty()) {
        rows << Origin{QStringLiteral("In the description of ") + QString::number(descs.size()) +
                           (descs.size() == 1 ? QStringLiteral(" app") : QStringLiteral(" apps")) +
                           QStringLiteral(": ") + descs.join(QStringLiteral(", ")),
                       QStringLiteral("person.2")};
    }
    // contains compares whole strings, so this bare "desc" is separate from the "desc:" entries
    // above, and a search can show both rows.
    if (origins.contains(QStringLiteral("desc"))) {
        rows << Origin{QStringLiteral("Repeated in its description"), QStringLiteral("text.alignleft")};
    }
    if (origins.contains(QStringLiteral("tracked"))) {
        rows << Origin{QStringLiteral("One of the searches your apps track here"),
                       QStringLiteral("person.crop.circle")};
    }
    // Origins that are empty or of no known kind still give one row, so callers never get an empty
    // list.
    if (rows.isEmpty()) {
        rows << Origin{QStringLiteral("Unknown"), QStringLiteral("questionmark.circle")};
    }
    return rows;
}

QString ExploreTexts::keepTitle(qsizetype count) {
    return exploreTextsCounted(QStringLiteral("Keep"), QStringLiteral("Keep %1 Searches"), count);
}

QString ExploreTexts::stopKeepingTitle(qsizetype count) {
    return exploreTextsCounted(QStringLiteral("Stop Keeping"),
                               QStringLiteral("Stop Keeping %1 Searches"), count);
}

QString ExploreTexts::copyTitle(qsizetype count) {
    return exploreTextsCounted(QStringLiteral("Copy Search"), QStringLiteral("Copy %1 Searches"), count);
}

QString ExploreTexts::addTitle(const QString& title, qsizetype count) {
    // With a title of "Add" and a count of 3 this gives "Add (3)"; a single search leaves the
    // title alone.
    return count == 1 ? title : title + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

QString ExploreTexts::keepName(const QString& search) {
    return QStringLiteral("Keep “") + search + QStringLiteral("”");
}

QString ExploreTexts::rankHelp(const std::optional<qint64>& rank,
                               const std::optional<ExploreResults::RankedFor>& rankedFor) {
    // The sentence needs both the rank and the app's name, so lacking either gives an empty text.
    if (!rank || !rankedFor) {
        return {};
    }
    return brandPart(rankedFor->name) + QStringLiteral(" is #") + QString::number(*rank) +
           QStringLiteral(" in Apple's results for this search.");
}

QString ExploreTexts::ownRankHelp(const std::optional<QString>& comparedName,
                                  const std::optional<qint64>& ownRank) {
    // The missing app is tested first, since without one a missing rank says nothing about Apple's
    // results.
    if (!comparedName) {
        return QStringLiteral("None of your apps to compare with.");
    }
    if (!ownRank) {
        return *comparedName + QStringLiteral(" is not in Apple's first 200 results for this search.");
    }
    return *comparedName + QStringLiteral(" is #") + QString::number(*ownRank) +
           QStringLiteral(" for this search.");
}

QString ExploreTexts::popularityHelp(bool known, std::optional<std::pair<int, int>> filling) {
    // A known score wins over progress, so a search that is already scored explains its number
    // even while others are still being looked up.
    if (known) {
        return QStringLiteral("Vantora's estimate of how often people search this, on Apple's "
                              "5–100 scale, from Apple's own App Store search.");
    }
    if (filling) {
        return exploreTextsProgress(QStringLiteral("Checking each search on the App Store, "), *filling);
    }
    return QStringLiteral("Not looked up yet.");
}

QString ExploreTexts::difficultyHelp(bool known, std::optional<std::pair<int, int>> filling) {
    // Same order as for popularity: the known score, then the progress, then the note that nothing
    // has been looked up.
    if (known) {
        return QStringLiteral("How hard it is to rank for this search, from 0 to 100.");
    }
    if (filling) {
        return exploreTextsProgress(QStringLiteral("Looking up the top results of each search, "),
                                    *filling);
    }
    return QStringLiteral("Not looked up yet. Vantora reads each search's top results from "
                          "Apple, about 15 a minute.");
}

} // namespace vantora
