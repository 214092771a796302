#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "model/ExploreResults.h"
#include "scoring/Difficulty.h"
#include "ui/explore/ExploreLine.h"
#include "ui/kit/Hue.h"

namespace vantora {

// The wording of an exploration's page, its header, table and inspector, worked out without
// a window. Searches, names and origins are outside text and are only ever placed as text.
class ExploreTexts {
public:
    struct Verdict {
        QString text;
        QString symbol;
        // The tint; none for the secondary text colour.
        std::optional<Hue> hue;
    };
    struct Origin {
        QString text;
        QString icon;
        bool operator==(const Origin&) const = default;
    };

    // The sentence under an exploration's name.
    static QString headerSentence(const ExploreResults& results);
    // "Scoring popularity 12 of 40, difficulty 3 of 40", none while nothing fills.
    static std::optional<QString> scoringStatus(std::optional<std::pair<int, int>> popularity,
                                                std::optional<std::pair<int, int>> difficulty);
    static Verdict verdict(std::optional<int> popularity,
                           const std::optional<Difficulty::Score>& difficulty);
    // Where the mining found a search, in display order; never empty.
    static QList<Origin> originRows(const QStringList& origins,
                                    const std::optional<ExploreResults::RankedFor>& rankedFor);
    // "Keep", "Keep 3 Searches" and the like for the rows a menu acts on.
    static QString keepTitle(qsizetype count);
    static QString stopKeepingTitle(qsizetype count);
    static QString copyTitle(qsizetype count);
    static QString addTitle(const QString& title, qsizetype count);
    // The kept searches' accessible name: Keep “search”.
    static QString keepName(const QString& search);

    // Help of the cells: rank, compared app, popularity and difficulty.
    static QString rankHelp(const std::optional<qint64>& rank,
                            const std::optional<ExploreResults::RankedFor>& rankedFor);
    static QString ownRankHelp(const std::optional<QString>& comparedName,
                               const std::optional<qint64>& ownRank);
    static QString popularityHelp(bool known, std::optional<std::pair<int, int>> filling);
    static QString difficultyHelp(bool known, std::optional<std::pair<int, int>> filling);
};

} // namespace vantora
