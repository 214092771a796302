#pragma once

#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "plan/Packer.h"
#include "appstore/AppInfo.h"
#include "appstore/AppInfoRow.h"
#include "appstore/SearchTop.h"
#include "plan/Coverage.h"
#include "plan/KeywordRow.h"
#include "plan/UseIn.h"
#include "scoring/Difficulty.h"
#include "scoring/PopularitySignals.h"
#include "tracking/RankPoint.h"

namespace vantora {

class AnalysisRun;
class TrackedApp;
struct KeywordStores;

// Everything the keyword inspector reads for one search, as plain values: the row and its run's
// rows, what the run and the app say about the listing, and what the stores hold right now.
struct KeywordDetailInputs {
    KeywordRow row;
    QList<KeywordRow> rows;
    QString storefront;
    QDateTime runCreatedAt;
    QString appId;
    std::optional<QString> liveName;
    std::optional<QString> listingName;
    QString subtitle;
    std::optional<SearchTop> liveTop;
    std::optional<Difficulty::Score> difficulty;
    std::optional<qint64> ownRatings;
    QList<RankPoint> history;
    std::optional<PopularitySignals> suggestionSignals;
    bool popularityFilling = false;
    bool topsFilling = false;
    // The stored facts of the apps the top results name; others are left out.
    QHash<QString, AppInfo> infos;
    // The keyword field the ticked rows pack into, when the caller keeps it; packed afresh when
    // absent.
    std::optional<Packer::Result> packed;

    // The listing's title as the inspector reads it: the live one, else the run's.
    QString title() const { return liveName.value_or(listingName.value_or(QString())); }

    // Reads the row's figures from the run, the app and the stores. Main thread only.
    static KeywordDetailInputs gather(const KeywordRow& row, const QList<KeywordRow>& rows,
                                      const AnalysisRun& run, const TrackedApp& app,
                                      const KeywordStores& stores);
};

// What the inspector shows for one search, part by part, so that the pane rebuilds only the
// parts whose values changed. Built afresh from the inputs whenever a store changes.
struct KeywordDetailContent {
    struct Header {
        QString text;
        UseIn useIn = UseIn::weakFit;
        QString kindText;
        double composite = 0;

        bool operator==(const Header& other) const = default;
    };
    struct Why {
        QString searcher;
        QString store;
        QString phrase;
        QString type;

        bool operator==(const Why& other) const = default;
    };
    // The estimate when the search has signals, else a status sentence.
    struct Popularity {
        std::optional<int> estimate;
        QString status;

        bool operator==(const Popularity& other) const = default;
    };
    // The difficulty when both it and the live top list are known, the chance only once the
    // app's own rating count is known too; else a status sentence.
    struct Hardness {
        std::optional<Difficulty::Score> difficulty;
        std::optional<int> chance;
        QString status;

        bool operator==(const Hardness& other) const = default;
    };
    struct WordGroup {
        QStringList words;
        Coverage coverage = Coverage::none;
        QString caption;

        bool operator==(const WordGroup& other) const = default;
    };
    // The section title, its info text when there are apps to show, and one row per app.
    struct Top {
        QString title;
        std::optional<QString> info;
        QList<AppInfoRowContent> apps;

        bool operator==(const Top& other) const = default;
    };
    struct Origin {
        QString text;
        QString icon;

        bool operator==(const Origin& other) const = default;
    };

    QUuid id;
    Header header;
    Why why;
    Popularity popularity;
    Hardness hardness;
    QList<WordGroup> wordGroups;
    Top top;
    QList<Origin> origins;
    // The apps whose facts the pane asks for: those of the live top list whenever the store
    // holds one, even an empty one, else those saved with the run.
    QStringList topAppIDs;

    static KeywordDetailContent build(const KeywordDetailInputs& inputs);

    bool operator==(const KeywordDetailContent& other) const = default;
};

// The chip text of a classifier kind: "Brand", "Category", "Need", "Occasion" or "Off-topic".
QString keywordDetailKindText(const QString& kind);
// The verdict's words for where a search belongs.
QString keywordDetailVerdict(UseIn useIn);
// The words of the search grouped by where the listing carries them, with the ticked rows
// packed into the keyword field.
QList<KeywordDetailContent::WordGroup> keywordDetailWordGroups(const KeywordRow& row,
                                                               const Packer::Result& packed,
                                                               const QString& title,
                                                               const QString& subtitle);
// The lines saying where the analysis found the search, from the row's origin tags.
QList<KeywordDetailContent::Origin> keywordDetailOrigins(const QStringList& origins,
                                                         const QString& source);

} // namespace vantora
