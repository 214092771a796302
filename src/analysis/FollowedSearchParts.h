#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

class AnalysisRun;
class TrackedApp;

// What an app's followed searches in a storefront are made of, read from the app and its latest
// run on their own thread; the list itself is then made on any thread, away from the window.
struct FollowedSearchParts {
    // The texts of the run's judged searches, as stored.
    QStringList resultTexts;
    // The app's name as the storefront shows it, and its subtitle there.
    QString name;
    QString subtitle;
    // The searches of the app's rankings in the storefront.
    QStringList ranked;

    static FollowedSearchParts of(const TrackedApp& app, const AnalysisRun& run);
    // The same without the ranked searches, which a caller holding the app's list lists on a
    // worker: thousands of them took the window's thread a millisecond or two.
    static FollowedSearchParts ofRun(const TrackedApp& app, const AnalysisRun& run);
    // The run's searches, then the parts of the app's own name, then its ranked searches, each
    // once, in that order.
    QStringList searches() const;

    bool operator==(const FollowedSearchParts& other) const = default;
};

} // namespace vantora
