/*
 * Hands an app to the session's keyword search, loading the settings afresh at each call so that
 * later edits of them count.
 */
#include "ui/apppage/PageAnalysisStarter.h"

#include "analysis/AnalysisSession.h"
#include "model/AppSettings.h"

namespace vantora {

PageAnalysisStarter::PageAnalysisStarter(AnalysisSession& session, UserDefaults& defaults)
    : m_session(session)
    , m_defaults(defaults) {}

void PageAnalysisStarter::findKeywords(std::shared_ptr<TrackedApp> app) {
    m_session.findKeywords(app, AppSettings::load(m_defaults));
}

} // namespace vantora
