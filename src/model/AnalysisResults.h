#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "model/JSONValue.h"
#include "model/Listing.h"
#include "model/ScoredKeyword.h"
#include "model/Weights.h"

namespace vantora {

// The outcome of one keyword analysis run, stored afterwards as an analysis run.
struct AnalysisResults {
    // The listing the run analysed.
    Listing listing;
    // The weights the composite scores were computed with.
    Weights weights;
    QList<ScoredKeyword> keywords;
    // "kelo:" followed by the model name.
    QString judge;
    // When the run finished.
    QDateTime generatedAt;
    // The minimum composite score the run was asked for.
    double minScore = 0;
    // Run statistics and side results; always a JSON object.
    JSONValue meta = JSONValue(JSONValue::Object{});
};

} // namespace vantora
