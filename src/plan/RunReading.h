#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include "model/Listing.h"
#include "model/Weights.h"
#include "model/ScoredKeyword.h"
#include "plan/KeywordRow.h"

namespace vantora {

class AnalysisRun;
class KeywordResult;

// What a stored run's keyword rows are made of, copied out of the run and its results as plain
// values: the rows can then be decoded and scored on a worker thread while the run lives on
// the user-interface thread.
struct RunReading {
    // One stored result's columns, as the result holds them.
    struct Result {
        QUuid id;
        QString text;
        QString source;
        QByteArray originsJSON;
        QByteArray serpJSON;
        double intent = 0;
        std::optional<double> serpFit;
        double realism = 0;
        QByteArray realismProbsJSON;
        double realismConfidence = 0;
        QString kind;
        QByteArray kindProbsJSON;
        double kindConfidence = 0;
        bool selected = false;
    };

    QString storefront;
    Listing listing;
    Weights weights;
    QList<Result> results;

    // The run's values; none when its listing does not read, as then it has no rows.
    static std::optional<RunReading> of(const AnalysisRun& run);
    // The same without its results, which leaves the run's list of them untouched (and unread),
    // so that results read elsewhere can be added.
    static std::optional<RunReading> withoutResults(const AnalysisRun& run);
    // One result's stored columns.
    static Result resultOf(const KeywordResult& result);
    // The scored rows, best first; of two results with one id the first holds the
    // tick. Touches nothing but this value.
    QList<KeywordRow> rows() const;
    // The same in two steps, so that a large run is decoded in parts on several workers at once:
    // the results from `from` up to `to` decoded, each on its own, and then the decoded results
    // of the whole run, in order, weighed against each other and made rows. The top results are
    // not decoded here: each row keeps its result's stored column and decodes it when read.
    // Each part writes into room made beforehand (into[0] is result `from`).
    void decode(qsizetype from, qsizetype to, ScoredKeyword* into) const;
    QList<KeywordRow> rows(QList<ScoredKeyword> keywords) const;
};

} // namespace vantora
