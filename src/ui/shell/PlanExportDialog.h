#pragma once

#include <memory>

class QWidget;

namespace vantora {

class AnalysisRun;
class AppServices;
class TrackedApp;

// The one way the user saves a run's Plan as JSON, from the File menu and the Plan page alike:
// asks where in a JSON save dialog, then waits (bounded) for the run's score lookups, loads the
// stored scores and writes the file; a failed write says so in the window.
namespace PlanExportDialog {

// Opens the save dialog over `window`. The services outlive every window.
void open(AppServices& services, QWidget* window, const std::shared_ptr<TrackedApp>& app,
          const std::shared_ptr<AnalysisRun>& run);

} // namespace PlanExportDialog

} // namespace vantora
