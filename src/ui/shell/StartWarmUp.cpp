#include "ui/shell/StartWarmUp.h"

#include <system_error>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QTimer>

#include "platform/persistence/ModelContainer.h"
#include "ui/kit/CursorWarmup.h"

namespace vantora {

StartWarmUp::StartWarmUp() {
    try {
        m_thread = std::thread([] {
            // The store opens first, then the window measures its first text.
            ModelContainer::loadDriver();
            QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // Without a thread to spare the window's thread loads both itself, as it would anyway.
    }
    // Showing the first window loads its pointer, which reads the cursor theme and waits on the
    // display server; loaded in the first turn, while the keyring answers, the window finds it kept.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { CursorWarmup::load(Qt::ArrowCursor); });
}

StartWarmUp::~StartWarmUp() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace vantora
