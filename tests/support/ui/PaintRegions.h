#pragma once

#include <QList>
#include <QObject>
#include <QRegion>

class QEvent;
class QWidget;

namespace vantora::test {

// The paints a widget receives, by the region each covers.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget& widget);
    QRegion painted;
    // Each paint's region, in order.
    QList<QRegion> each;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vantora::test
