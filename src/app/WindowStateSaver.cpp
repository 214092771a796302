/*
 * Listens to one window's model and passes each real change on to the preferences. m_written
 * mirrors what was last saved and serves as the base for the next comparison, so each write
 * touches only the values that differ.
 */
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
    // Only what a window's state keeps is weighed.
    model.onChangeOf(WindowModel::SelectedApp | WindowModel::Section | WindowModel::ShowInspector |
                         WindowModel::Exploring | WindowModel::ExplorationID |
                         WindowModel::Watching | WindowModel::WatchID,
                     this, [this] { write(); });
}

void WindowStateSaver::write() {
    const WindowState now = WindowState::of(m_model);
    // A notification that leaves the kept values as they were, such as a change undone within one
    // batch, writes nothing.
    if (now == m_written) {
        return;
    }
    now.save(m_defaults, m_prefix, m_written);
    // Updated only after save, which needs the old state to find the differences.
    m_written = now;
}

} // namespace vantora
