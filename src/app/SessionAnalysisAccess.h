#pragma once

#include <memory>

#include "publish/StoreScores.h"
#include "assistant/AnalysisAccess.h"

namespace vantora {

class AnalysisSession;
class TrackedApp;
class UserDefaults;

// Lets the assistant's Plan answers reach the program's analysis session: its score stores,
// the look-ups that fill them and the state of its runs.
class SessionAnalysisAccess final : public AnalysisAccess {
public:
    // Both must outlive this object.
    SessionAnalysisAccess(AnalysisSession& session, UserDefaults& defaults);

    const PlanScores& scores() const override { return m_scores; }
    QCoro::Task<void> prepareLookups(QString appId, QString storefront) override;
    QCoro::Task<bool> awaitScores(QString appId, QString storefront, double seconds) override;
    std::optional<QString> runningAppId() const override;
    bool isSignedIn() const override;
    void findKeywords(const QString& appId) override;
    JSONValue analysisStatus(const QString& appId) const override;
    AppInfoStore& appInfo() const override;
    QStringList followedSearches(const TrackedApp& app, const QString& storefront) const override;

private:
    // The tracked app with that id; none when there is none or the store cannot be read.
    std::shared_ptr<TrackedApp> trackedApp(const QString& appId) const;

    AnalysisSession& m_session;
    UserDefaults& m_defaults;
    StoreScores m_scores;
};

} // namespace vantora
