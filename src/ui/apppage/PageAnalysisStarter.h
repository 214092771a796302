#pragma once

#include "app/WindowModel.h"

namespace vantora {

class AnalysisSession;
class UserDefaults;

// Starts an analysis from the app page with the analysis settings as they stand now.
class PageAnalysisStarter : public KeywordAnalysisStarter {
public:
    PageAnalysisStarter(AnalysisSession& session, UserDefaults& defaults);
    void findKeywords(std::shared_ptr<TrackedApp> app) override;

private:
    AnalysisSession& m_session;
    UserDefaults& m_defaults;
};

} // namespace vantora
