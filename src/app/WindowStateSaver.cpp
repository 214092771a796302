#include "app/WindowStateSaver.h"

#include "app/WindowModel.h"
#include "platform/UserDefaults.h"

namespace vantora {

WindowStateSaver::WindowStateSaver(WindowModel& model, UserDefaults& defaults, QString prefix,
                                   QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_defaults(defaults)
    , m_prefix(std::move(prefix))
    , m_written(WindowState::of(model)) {
    connect(&model, &Observable::changed, this, &WindowStateSaver::write);
}

void WindowStateSaver::write() {
    const WindowState now = WindowState::of(m_model);
    if (now == m_written) {
        return;
    }
    now.save(m_defaults, m_prefix, m_written);
    m_written = now;
}

} // namespace vantora
