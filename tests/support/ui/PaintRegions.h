#pragma once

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vantora::test
