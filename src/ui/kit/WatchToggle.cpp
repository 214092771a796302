#include "ui/kit/WatchToggle.h"

#include <QHBoxLayout>
#include <QMenu>

#include "app/WindowModel.h"
#include "platform/Async.h"
#include "platform/ScopeExit.h"
#include "tracking/WatchStore.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/PillButton.h"

namespace vantora {

WatchToggle::WatchToggle(WatchStore& watch, WindowModel* window, App app, Style style,
                         QWidget* parent)
    : QWidget(parent)
    , m_watch(watch)
    , m_window(window)
    , m_app(std::move(app))
    , m_style(style)
    , m_watchButton(new PillButton(QStringLiteral("Watch"), PillButton::Kind::secondary))
    , m_spinner(new MiniSpinner(10))
    , m_watchingButton(new PillButton(QStringLiteral("Watching"), PillButton::Kind::tinted)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_spinner);
    row->addWidget(m_watchButton);
    row->addWidget(m_watchingButton);
    m_watchButton->setCompact(true);
    m_watchButton->setToolTip(QStringLiteral(
        "Add it to Watch: Vantora records its rating, chart positions, listing and screenshots every day"));
    m_watchingButton->setCompact(true);
    m_watchingButton->setSymbol(QStringLiteral("checkmark"));
    m_watchingButton->setToolTip(style == Style::row ? QStringLiteral("Open it on the Watch page")
                                                     : QStringLiteral("Vantora checks it every day"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_watchButton, &QAbstractButton::clicked, this, &WatchToggle::startAdd);
    connect(m_watchingButton, &QAbstractButton::clicked, this, &WatchToggle::press);
    connect(&m_watch, &WatchStore::changed, this, &WatchToggle::refresh);
    refresh();
}

QString WatchToggle::key() const {
    return m_app.appId + QLatin1Char('|') + m_app.storefront.toLower();
}

PillButton* WatchToggle::shownButton() const {
    return m_watchingButton->isHidden() ? m_watchButton : m_watchingButton;
}

void WatchToggle::refresh() {
    const bool watched = m_watch.watchedApp(key()).has_value();
    m_watchButton->setHidden(watched);
    m_watchingButton->setHidden(!watched);
    const bool busy = m_adding && !watched;
    m_spinner->setHidden(!busy);
    m_watchButton->setSymbol(busy ? QString() : QStringLiteral("eye"));
    m_watchButton->setEnabled(!m_adding);
}

void WatchToggle::startAdd() {
    if (m_adding) {
        return;
    }
    m_adding = true;
    refresh();
    fireAndForget(add(QPointer<WatchToggle>(this), &m_watch, m_app));
}

QCoro::Task<void> WatchToggle::add(QPointer<WatchToggle> toggle, WatchStore* watch, App app) {
    // The add is the store's and runs to its end; the control may be gone by then.
    const ScopeExit done([toggle] {
        if (!toggle.isNull()) {
            toggle->m_adding = false;
            toggle->refresh();
        }
    });
    auto adding = watch->add(app.appId, app.storefront, app.name, app.seller, app.artworkURL,
                             app.storeURL, app.ownAppId);
    co_await std::move(adding);
}

void WatchToggle::press() {
    if (m_style == Style::inspector) {
        showMenu();
        return;
    }
    if (m_window) {
        m_window->openWatch(key());
    }
}

void WatchToggle::showMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Open in Watch"), menu, [window = m_window, key = key()] {
        if (window) {
            window->openWatch(key);
        }
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Stop Watching…"), menu,
                    [window = m_window, watch = &m_watch, key = key()] {
                        const std::optional<WatchedApp> app = watch->watchedApp(key);
                        if (window && app) {
                            window->setPendingUnwatch(app);
                        }
                    });
    menu->popup(m_watchingButton->mapToGlobal(QPoint(0, m_watchingButton->height())));
}

} // namespace vantora
