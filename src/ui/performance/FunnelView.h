#pragma once

#include <QList>
#include <QWidget>

#include "ui/performance/FunnelStages.h"

namespace vantora {

// The search funnel drawn as bars on a logarithmic scale, each with its label beside it and
// the note of the step to the next stage under it.
class FunnelView : public QWidget {
    Q_OBJECT

public:
    FunnelView(QList<FunnelStage> stages, double maxWidth, QWidget* parent = nullptr);

    const QList<FunnelStage>& stages() const { return m_stages; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<FunnelStage> m_stages;
    double m_maxWidth;
};

} // namespace vantora
