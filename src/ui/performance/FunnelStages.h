#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "reports/FunnelDiagnosis.h"
#include "reports/StorefrontPerformance.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"

namespace vantora {

// One bar of the search funnel: its count, colours, the note on the step below it, and an
// outline where the funnel breaks.
struct FunnelStage {
    QString label;
    qint64 value = 0;
    DynamicColor color;
    DynamicColor ink;
    std::optional<QString> stepNote;
    std::optional<DynamicColor> outline;
    DynamicColor labelTint;
    bool noteIsWarning = false;
};

// The look of a diagnosis kind: its symbol, hue and whether it offers the plan.
struct DiagnosisLook {
    QString symbol;
    Hue hue = Hue::accent;
    bool opensPlan = false;
};

struct FunnelStages {
    static constexpr double minimumBar = 40;
    static constexpr double emptyBar = 34;
    static constexpr int wideFrom = 760;

    // Seen, downloaded and paid from search in the focused storefront, marked for the kind.
    static QList<FunnelStage> make(FunnelDiagnosis::Kind kind, const StorefrontPerformance& focused,
                                   const StorefrontPerformance& overall);
    // On a logarithmic scale against the largest stage; the largest gets exactly maxWidth.
    static double barWidth(qint64 value, qint64 largest, double maxWidth);
    static DiagnosisLook look(FunnelDiagnosis::Kind kind);
};

} // namespace vantora
