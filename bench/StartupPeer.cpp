// The bare window the start-up benchmark measures the program against: a main window holding one
// label, built against the same Qt and started the same way. It tells of its first paint in the
// program's own words, measured with the program's own code, so that the two figures compare.
#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "platform/ProcessFigures.h"

namespace {

// Watches every widget until one of the main window's paints, then says so once the paint is done.
class StartupPeerReport : public QObject {
public:
    explicit StartupPeerReport(const QMainWindow& window)
        : m_window(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!m_painted && event->type() == QEvent::Paint && widget != nullptr &&
            widget->window() == &m_window) {
            m_painted = true;
            QTimer::singleShot(0, this, [this] {
                qApp->removeEventFilter(this);
                using vantora::ProcessFigures;
                std::fprintf(stderr, "first paint %lld ms, resident %lld KiB, processor %lld ms\n",
                             static_cast<long long>(ProcessFigures::ageMs()),
                             static_cast<long long>(ProcessFigures::residentKiB()),
                             static_cast<long long>(ProcessFigures::processorMs()));
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    const QMainWindow& m_window;
    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Vantora")));
    window.resize(1360, 860);
    StartupPeerReport report(window);
    window.show();
    return QApplication::exec();
}
