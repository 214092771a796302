#include "ui/shell/StartWarmUp.h"

#include <system_error>

#include <QFontDatabase>

#include "platform/persistence/ModelContainer.h"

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
}

StartWarmUp::~StartWarmUp() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace vantora
