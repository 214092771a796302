#pragma once

#include "app/AppRemoval.h"
#include "app/WindowModel.h"

namespace vantora {

class AnalysisSession;
class UserDefaults;

// What a window asks of the analysis session for one app: an analysis in its own storefront
// with the saved settings, or stopping the analysis of an app that goes away.
class SessionKeywordActions final : public KeywordAnalysisStarter, public AnalysisCanceller {
public:
    // Both must outlive this object.
    SessionKeywordActions(AnalysisSession& analysis, UserDefaults& defaults);

    void findKeywords(std::shared_ptr<TrackedApp> app) override;
    void cancelAnalysisOf(const QString& appId) override;

private:
    AnalysisSession& m_analysis;
    UserDefaults& m_defaults;
};

} // namespace vantora
