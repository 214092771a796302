#include "ui/shell/DetailHost.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/TrackedApp.h"
#include "platform/ScopeExit.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/kit/WidgetDiscard.h"
#include "ui/shell/ScreenFactory.h"
#include "platform/RefreshLog.h"

namespace vantora {

DetailHost::DetailHost(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_later(this, &DetailHost::refresh) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    context.window.onChangeOf(WindowModel::SelectedApp | WindowModel::Exploring | WindowModel::Watching,
                              this, [this] { refresh(); });
    // The page depends on the apps alone: whether there are any, and whether the shown one
    // is still there.
    context.services.store().mainContext().onChangeOf<TrackedApp>(this,
                                                                  [this] { m_later.request(); });
    refresh();
}

void DetailHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void DetailHost::refresh() {
    logRefresh(*this);
    // Under the sign-in gate the column is hidden: its page is made when it is shown.
    if (m_building || !isVisibleTo(window())) {
        return;
    }
    const WindowModel& window = m_context.window;
    const auto app = window.selectedApp();
    Kind kind = Kind::welcome;
    if (window.watching()) {
        kind = Kind::watch;
    } else if (window.exploring()) {
        kind = Kind::explore;
    } else if (app) {
        kind = Kind::app;
    }
    const bool hasApps = kind == Kind::welcome && !m_context.services.trackedApps().isEmpty();
    if (kind == m_kind && (kind != Kind::app || app == m_app.lock()) &&
        (kind != Kind::welcome || hasApps == m_hasApps) && m_page) {
        return;
    }
    m_kind = kind;
    m_app = kind == Kind::app ? app : nullptr;
    m_hasApps = hasApps;
    // The page may be the sender of the change that led here (a click inside it).
    if (m_page) {
        layout()->removeWidget(m_page);
        discardWidget(m_page);
        m_page = nullptr;
    }
    const ScopeExit built([this] { m_building = false; });
    m_building = true;
    switch (kind) {
    case Kind::watch:
        m_page = ScreenFactory::watchPage(m_context, this);
        break;
    case Kind::explore:
        m_page = ScreenFactory::explorePage(m_context, this);
        break;
    case Kind::app:
        m_page = ScreenFactory::appPage(m_context, app, this);
        break;
    case Kind::welcome:
    case Kind::none:
        m_page = ScreenFactory::welcomePage(m_context, hasApps, this);
        break;
    }
    layout()->addWidget(m_page);
    m_page->show();
}

} // namespace vantora
