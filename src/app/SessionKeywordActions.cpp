#include "app/SessionKeywordActions.h"

#include "analysis/AnalysisSession.h"
#include "model/AppSettings.h"

namespace vantora {

SessionKeywordActions::SessionKeywordActions(AnalysisSession& analysis, UserDefaults& defaults)
    : m_analysis(analysis)
    , m_defaults(defaults) {}

void SessionKeywordActions::findKeywords(std::shared_ptr<TrackedApp> app) {
    if (app) {
        m_analysis.findKeywords(app, AppSettings::load(m_defaults));
    }
}

void SessionKeywordActions::cancelAnalysisOf(const QString& appId) {
    // Queued analyses of an app that is gone are skipped when their turn comes.
    if (m_analysis.isRunning() && m_analysis.runningAppKey() == appId) {
        m_analysis.cancel();
    }
}

} // namespace vantora
