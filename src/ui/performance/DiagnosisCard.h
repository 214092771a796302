#pragma once

#include "reports/FunnelDiagnosis.h"
#include "reports/StorefrontPerformance.h"
#include "ui/kit/CardFrame.h"

class QBoxLayout;

namespace vantora {

// "What to work on": the verdict on one storefront's search funnel with its icon, title and
// detail, the plan button for the first two verdicts, and the funnel drawn beside it (below it
// when narrower than 760 pixels).
class DiagnosisCard : public CardFrame {
    Q_OBJECT

public:
    DiagnosisCard(const FunnelDiagnosis& diagnosis, const StorefrontPerformance& focused,
                  const StorefrontPerformance& overall, QWidget* parent = nullptr);

    static QString info();
    bool isWide() const;

signals:
    // The plan button asked for the storefront's plan.
    void planRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_body;
    QWidget* m_rule;
};

} // namespace vantora
