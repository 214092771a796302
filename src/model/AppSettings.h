#pragma once

#include <QString>

namespace vantora {

class UserDefaults;

// The user's analysis settings as kept in the user defaults; every reader loads them afresh.
struct AppSettings {
    // Classifier model that judges the searches.
    QString model = QStringLiteral("kelo-latest");
    // Classifier requests in flight at once.
    qint64 concurrency = 12;
    // Fetch the top results of each search.
    bool fetchTopResults = true;
    // Store searches per minute.
    qint64 serpRpm = 15;
    // Searches a run keeps.
    qint64 count = 30;
    qint64 maxCandidates = 150;
    qint64 maxCompetitors = 12;

    // Reads each "settings.<field>" key; a missing key gives the default, an empty model too,
    // and a number below its floor (or one the store cannot read as a number) rises to the floor.
    static AppSettings load(const UserDefaults& store);

    bool operator==(const AppSettings& other) const = default;
};

} // namespace vantora
