#pragma once

#include <optional>

#include "plan/LocaleChange.h"
#include "ui/publish/PublishReviewModel.h"

namespace vantora {

class AnalysisRun;
class AppServices;
class TrackedApp;

// Where the publishing screens get the app's Plans: built from the newest analysis of a
// storefront over the program's score stores, as the Plan page shows them.
namespace ReviewPlans {

// Plans by storefront, for the review's other locales and subtitle ideas.
PublishReviewModel::PlanSource source(AppServices& services);
// The change the Plan of a run proposes: its subtitle and keyword field for the Plan's locale.
std::optional<LocaleChange> planChange(AppServices& services, const TrackedApp& app,
                                       const AnalysisRun& run);

} // namespace ReviewPlans

} // namespace vantora
