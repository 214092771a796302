#include "ui/shell/Application.h"

#include "platform/persistence/StoreReadError.h"

namespace vantora {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const StoreReadError& error) {
        // The store said so when the read failed (readFailed); the event counts as unhandled.
        qWarning("Vantora store: a read failed while an event was handled: %s", error.what());
        return false;
    }
}

} // namespace vantora
