#pragma once

#include <memory>

#include <QList>
#include <QString>

namespace vantora {

class ModelContext;
class TrackedApp;
class WindowModels;

// Stops the analysis of an app that is going away; the analysis session does it.
class AnalysisCanceller {
public:
    virtual ~AnalysisCanceller() = default;
    virtual void cancelAnalysisOf(const QString& appId) = 0;
};

// Removes a tracked app the user confirmed: every window first lets go of it (a window showing
// it moves to the first other app of the list), its analysis stops, then it is deleted and
// saved at once. Returns the save's failure as a sentence, empty when it was saved.
QString removeTrackedApp(const std::shared_ptr<TrackedApp>& app,
                         const QList<std::shared_ptr<TrackedApp>>& apps, WindowModels& windows,
                         ModelContext& context, AnalysisCanceller* canceller);

} // namespace vantora
