#include "model/AppSettings.h"

#include <algorithm>

#include <QSettings>

namespace vantora {

namespace {

// A stored value wins over the default even when it is 0; text that is no number reads as 0.
qint64 boundedInteger(const QSettings& store, const QString& key, qint64 fallback,
                      qint64 lowerBound) {
    if (!store.contains(key))
        return fallback;
    return std::max(store.value(key).toLongLong(), lowerBound);
}

} // namespace

AppSettings AppSettings::load(const QSettings& store) {
    AppSettings settings;
    const QString model = store.value(QStringLiteral("settings.model")).toString();
    if (!model.isEmpty())
        settings.model = model;
    settings.concurrency =
        boundedInteger(store, QStringLiteral("settings.concurrency"), settings.concurrency, 1);
    if (store.contains(QStringLiteral("settings.fetchTopResults")))
        settings.fetchTopResults = store.value(QStringLiteral("settings.fetchTopResults")).toBool();
    settings.serpRpm =
        boundedInteger(store, QStringLiteral("settings.serpRpm"), settings.serpRpm, 1);
    settings.count = boundedInteger(store, QStringLiteral("settings.count"), settings.count, 5);
    settings.maxCandidates =
        boundedInteger(store, QStringLiteral("settings.maxCandidates"), settings.maxCandidates, 20);
    settings.maxCompetitors = boundedInteger(store, QStringLiteral("settings.maxCompetitors"),
                                             settings.maxCompetitors, 1);
    return settings;
}

} // namespace vantora
