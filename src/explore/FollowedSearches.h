#pragma once

#include <QStringList>

namespace vantora {

class AnalysisRun;
class TrackedApp;

// The searches followed for one analysis of an app: the texts of the analysis's judged searches,
// then the app's ranking list of the analysis's storefront, each text once.
QStringList followedSearches(const TrackedApp& app, const AnalysisRun& run);

} // namespace vantora
