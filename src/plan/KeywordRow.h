#pragma once

#include <cstddef>
#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "model/ScoredKeyword.h"
#include "plan/SerpList.h"

namespace vantora {

class AnalysisRun;

// One judged search of a run as the keyword tables, the plan and the exports see it. Identified
// by `id`; equal only when every field is equal, so a table sees a new score or tick as a change.
struct KeywordRow {
    // The id of the stored result the row was built from.
    QUuid id;
    QString text;
    QString source;
    QStringList origins;
    double intent = 0;
    std::optional<double> serpFit;
    // On the classifier's levels 0 to 3.
    double realism = 0;
    QMap<QString, double> realismProbabilities;
    double realismConfidence = 0;
    QString kind;
    QMap<QString, double> kindProbabilities;
    double kindConfidence = 0;
    SerpList serp;
    // 0 to 100, derived afresh with the run's weights, never stored.
    double composite = 0;
    QString placement;
    bool ownBrand = false;
    // The user's tick: the search feeds the keyword field.
    bool selected = false;

    // The row of a scored and placed keyword, with the user's tick.
    static KeywordRow fromScored(const ScoredKeyword& keyword, bool selected);

    // Rows of scored keywords, in their order; a keyword whose id has no tick is unticked.
    static QList<KeywordRow> fromScored(const QList<ScoredKeyword>& keywords,
                                        const QHash<QUuid, bool>& ticks);

    // The rows of a stored run, scored afresh with the run's weights and ordered best first.
    // Reads persistent models, so it runs on the main thread; a run whose listing does not read
    // has no rows.
    static QList<KeywordRow> rows(const AnalysisRun& run);

    bool operator==(const KeywordRow& other) const = default;
};

size_t qHash(const KeywordRow& row, size_t seed = 0);

} // namespace vantora
