#pragma once

#include <optional>

#include <QMap>
#include <QStringList>

#include "ui/kit/ProgressChecklist.h"

namespace vantora {

// The words of the views that stand in for a Plan, apart from any widget.
namespace PlanStateTexts {

// The checklist's eleven steps, in order.
const QStringList& defaultSteps();

// The analysis's status as the session publishes it.
struct AnalysisStatus {
    bool isRunning = false;
    QString message;
    std::optional<int> done;
    std::optional<int> total;
    std::optional<int> currentStep;
    QMap<int, QString> stepLog;
};

// The checklist of an analysis of the storefront.
ProgressChecklist::Progress progress(const AnalysisStatus& status, const QString& storefront);

// The no-plan title and explanation.
QString noPlanTitle(const QString& storefront, const QStringList& otherStorefronts, bool hasRuns);
QString noPlanExplanation(const QString& storefront, const QStringList& otherStorefronts);
QString noListingMessage(const QString& storefront);

} // namespace PlanStateTexts

} // namespace vantora
