/*
 * Turns a table line into words: a help text for a cell, the text a screen reader speaks, and
 * whether a search is drawn muted. Help for a looked-up figure prefers the explanation of a figure
 * that is there, then the progress of a running fill, then a note that nothing was looked up. The
 * spoken texts reuse the help and the chance label where these already say it, so a change to
 * those wordings is heard as well as seen.
 */
#include "ui/keywords/KeywordCellTexts.h"

#include "ui/keywords/KeywordLine.h"
#include "ui/kit/ChanceLabel.h"
#include "ui/domain/RankTexts.h"

namespace vantora {

QString keywordCellHelp(const KeywordLine& line, KeywordColumn column,
                        const KeywordFillProgress& progress) {
    switch (column) {
    case KeywordColumn::tick:
        return QStringLiteral("Include this search's words in the keyword field (Space)");
    case KeywordColumn::popularity:
        if (line.suggestionSignals) {
            return QStringLiteral("Vantora's estimate of how often people search this, on "
                                  "Apple's 5–100 scale, from Apple's own App Store search.");
        }
        // Reached only without signals for this line. The pair is the count done and the total, so
        // 3 and 40 read “3 of 40”; the counts are for the whole fill, not for this search.
        if (progress.popularity) {
            return QStringLiteral("Checking each search on the App Store, %1 of %2")
                .arg(progress.popularity->first)
                .arg(progress.popularity->second);
        }
        return QStringLiteral("Not looked up yet.");
    case KeywordColumn::difficulty:
        if (line.difficulty) {
            return QStringLiteral("How hard it is to rank for this search, from 0 to 100.");
        }
        // As with popularity, a difficulty already known wins over a fill that is still running
        // for other searches.
        if (progress.topResults) {
            return QStringLiteral("Looking up the top results of each search, %1 of %2")
                .arg(progress.topResults->first)
                .arg(progress.topResults->second);
        }
        return QStringLiteral("Not looked up yet. Vantora reads each search's top results from "
                              "Apple, about 15 a minute.");
    case KeywordColumn::chance:
        // The chip is painted, not placed, so the table carries the help the chip would give.
        return ChanceLook::of(line.chance, line.place, line.lookingUpTop).help;
    case KeywordColumn::trend:
        return RankTexts::trendHelp(line.history);
    case KeywordColumn::rank:
        // Must come before the branches below, which call last() on the history; that needs at
        // least one entry.
        if (line.history.isEmpty()) {
            return QStringLiteral("Rank not checked yet");
        }
        // Checks exist from here on, so an empty rank means the app was not found, which differs
        // from never having been checked.
        if (const auto rank = line.lastRank()) {
            return QStringLiteral("You rank #%1 for this search in Apple's results, checked %2.")
                .arg(*rank)
                .arg(line.history.last().date);
        }
        return QStringLiteral("Not in Apple's first 200 results, checked %1.")
            .arg(line.history.last().date);
    // Search, fit and top 5 land here and get no help text.
    default:
        return {};
    }
}

QString keywordChanceText(const KeywordLine& line) {
    // Takes the same three inputs as the chance help above, so the spoken chip and its help
    // describe the same state.
    const ChanceLook look = ChanceLook::of(line.chance, line.place, line.lookingUpTop);
    if (look.kind == ChanceLook::Kind::loading) {
        return QStringLiteral("Chance, looking it up");
    }
    return QStringLiteral("Chance ") + look.title;
}

QString keywordTrendText(qint64 change) {
    if (change > 0) {
        return QStringLiteral("▲ %1").arg(change);
    }
    if (change < 0) {
        // The arrow carries the direction, so the sign is dropped: -3 gives “▼ 3”.
        return QStringLiteral("▼ %1").arg(-change);
    }
    return QStringLiteral("—");
}

QString keywordCellSpoken(const KeywordLine& line, KeywordColumn column) {
    switch (column) {
    case KeywordColumn::tick:
        return keywordTickLabel(line.row.text);
    case KeywordColumn::search:
        return line.row.text;
    case KeywordColumn::fit:
        // The composite is rounded to a whole number, so 71.6 is spoken as “Fit 72”.
        return QStringLiteral("Fit %1").arg(qRound(line.row.composite));
    case KeywordColumn::popularity:
        return line.popularity ? QStringLiteral("Popularity %1").arg(*line.popularity)
                               : QStringLiteral("Popularity unknown");
    case KeywordColumn::difficulty:
        return line.difficulty ? QStringLiteral("Difficulty %1").arg(line.difficulty->value)
                               : QStringLiteral("Difficulty unknown");
    case KeywordColumn::chance:
        return keywordChanceText(line);
    case KeywordColumn::rank:
        // Leaving out the progress loses nothing here, because the rank help does not read it.
        return keywordCellHelp(line, column);
    case KeywordColumn::top5: {
        // Names keep the order of topApps; without top apps the spoken text is empty.
        QStringList names;
        for (const KeywordTopApp& app : line.topApps) {
            names.append(app.name);
        }
        return names.join(QStringLiteral(", "));
    }
    case KeywordColumn::trend:
        return QStringLiteral("Trend ") + keywordTrendText(rankChange(line.history));
    }
    // Every column returns inside the switch, so this serves only a value outside the enum.
    return {};
}

QString keywordTickLabel(const QString& search) {
    return QStringLiteral("Include “") + search + QStringLiteral("” in the keyword field");
}

// Only the start of the placement is compared, and case matters, so any wording may follow the
// prefix. An empty placement is not muted.
bool keywordIsMuted(const QString& placement) {
    return placement.startsWith(u"skip") || placement.startsWith(u"own brand");
}

} // namespace vantora
