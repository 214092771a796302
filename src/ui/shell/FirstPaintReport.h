#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace vantora {

// Tells on stderr, once, when the first main window has been painted: how long after the
// process started and how much memory and processor time it then holds; and a second line when
// the window has first been painted with its screen whole, none of its parts standing in for
// content still read or counted. Start-up is measured from outside with it; it is made only when
// VANTORA_STARTUP_REPORT is set, and goes away after its last line.
class FirstPaintReport : public QObject {
    Q_OBJECT

public:
    // Watches every window until a main window paints; null when the variable is not set.
    static FirstPaintReport* startIfAsked(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPaintReport(QObject* parent);
    // The last line ends the report.
    void report(const char* what, bool last);

    bool m_painted = false;
    bool m_whole = false;
};

} // namespace vantora
