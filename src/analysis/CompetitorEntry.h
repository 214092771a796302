#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "model/JSONValue.h"

namespace vantora {

class AnalysisRun;

// One app a keyword analysis chose as a competitor of the tracked app, as the run stored it.
// Identified by id alone; equal only when every field is.
struct CompetitorEntry {
    // The App Store id, or the name when the stored object has none.
    QString id;
    QString name;
    // How likely the classifier judged the app to be of the same kind; absent when unjudged.
    std::optional<double> sameKind;
    // How many of the run's main searches show the app.
    qint64 hits = 0;
    qint64 ratings = 0;

    // One stored competitor object; none when it is not an object with a text name.
    static std::optional<CompetitorEntry> fromJson(const JSONValue& value);
    // The run's competitors in stored order; none when its metadata holds no such list.
    static QList<CompetitorEntry> entries(const AnalysisRun& run);

    bool operator==(const CompetitorEntry& other) const = default;
};

size_t qHash(const CompetitorEntry& entry, size_t seed = 0);

} // namespace vantora
