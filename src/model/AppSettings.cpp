/*
 * Builds the settings from the user defaults, one key at a time, and writes nothing back. It
 * starts from a default-constructed object, so the fallback passed for each key is the value
 * already in that field, and the defaults live in the header alone.
 */
#include "model/AppSettings.h"

#include <algorithm>

#include "platform/UserDefaults.h"

namespace vantora {

namespace {

// A stored value wins over the default even when it is 0; text that is no number reads as 0.
qint64 boundedInteger(const UserDefaults& store, const QString& key, qint64 fallback,
                      qint64 lowerBound) {
    // The floor applies to stored values, not to the fallback: for concurrency, a stored 0 becomes
    // 1 while a missing key gives 12. There is no upper limit.
    const auto stored = store.integer(key);
    return stored ? std::max(*stored, lowerBound) : fallback;
}

} // namespace

AppSettings AppSettings::load(const UserDefaults& store) {
    AppSettings settings;
    const QString model = store.string(QStringLiteral("settings.model")).value_or(QString());
    if (!model.isEmpty()) {
        settings.model = model;
    }
    settings.concurrency =
        boundedInteger(store, QStringLiteral("settings.concurrency"), settings.concurrency, 1);
    settings.fetchTopResults = store.boolean(QStringLiteral("settings.fetchTopResults"))
                                   .value_or(settings.fetchTopResults);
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
