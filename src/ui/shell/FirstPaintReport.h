#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace vantora {

// Tells on stderr, once, when the first main window has been painted: how long after the
// process started and how much memory it then holds. Start-up is measured from outside with it;
// it is made only when VANTORA_STARTUP_REPORT is set, and goes away after its one line.
class FirstPaintReport : public QObject {
    Q_OBJECT

public:
    // Watches every window until a main window paints; null when the variable is not set.
    static FirstPaintReport* startIfAsked(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPaintReport(QObject* parent);
    void report();

    bool m_painted = false;
};

} // namespace vantora
