#pragma once

#include <QApplication>

namespace vantora {

// The program's application object. A read of the store that fails while an event is handled
// (a screen opened by a click reaching a damaged page, say) ends that event's handling only:
// the store has stopped writing and its alert tells the user, and the program runs on with
// what memory holds instead of ending with the user's unsaved work.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vantora
