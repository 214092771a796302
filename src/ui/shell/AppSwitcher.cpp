/*
 * Keeps the button's label in step with the window's selected app and builds the list of apps on
 * request. A change of the selected app, of the analysis session or of the ASC session leads to
 * refresh, which reads the whole state anew instead of being told what changed. The apps given to
 * setApps feed only the list; the label comes from the window's model. Rows are keyed by app id,
 * and the list's signals carry that id back, so pick and remove look the app up in the store again
 * before acting.
 */
#include "ui/shell/AppSwitcher.h"

#include <QMenu>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/TrackedAppLookup.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "ui/domain/ArtworkView.h"
#include "ui/shell/AppMenu.h"
#include "ui/shell/AppStatusGlyph.h"
#include "ui/shell/SwitcherAddRow.h"
#include "ui/kit/SwitcherButton.h"
#include "ui/shell/SwitcherList.h"
#include "ui/shell/SwitcherRow.h"
#include "ui/shell/SwitcherRules.h"
#include "ui/kit/PlainText.h"
#include "platform/RefreshLog.h"

namespace vantora {

// The artwork goes to the base class before this object has a member to keep it in, so it is found
// again among the button's children. refresh() writes through that pointer, which is why it runs
// last.
AppSwitcher::AppSwitcher(ScreenContext context, QWidget* parent)
    : SwitcherControl(new ArtworkView(context.services.artwork(), 32),
                      QStringLiteral("Shows every tracked app"), parent)
    , m_context(context)
    , m_artwork(button()->findChild<ArtworkView*>()) {
    context.window.onChangeOf(WindowModel::SelectedApp, this, [this] { refresh(); });
    connect(&context.services.analysis(), &Observable::changed, this, &AppSwitcher::refresh);
    connect(&context.services.asc(), &Observable::changed, this, &AppSwitcher::refresh);
    refresh();
}

void AppSwitcher::setApps(const QList<std::shared_ptr<TrackedApp>>& apps) {
    m_apps = apps;
    refresh();
}

// Joins both sessions' state into one answer, used for the label and for each row; an empty result
// means no glyph is made.
std::optional<AppStatus> AppSwitcher::statusOf(const TrackedApp& app) const {
    const AnalysisSession& analysis = m_context.services.analysis();
    const ASCSession& asc = m_context.services.asc();
    return SwitcherRules::appStatus(app.appId(), analysis.isRunning(), analysis.runningAppKey(),
                                    asc.refreshErrors(), asc.refreshing());
}

void AppSwitcher::refresh() {
    logRefresh(*this);
    const auto app = m_context.window.selectedApp();
    if (app) {
        m_artwork->setAddress(app->artworkURL());
        button()->setName(SwitcherRules::shownName(*app), false);
    } else {
        m_artwork->setAddress(std::nullopt);
        button()->setName(QStringLiteral("Choose an app"), true);
    }
    // The tool tip and accessible name are built from the app's own name, not the shownName form
    // on the label; it is empty when no app is selected.
    const std::optional<QString> rawName = app ? std::optional(app->name()) : std::nullopt;
    button()->setToolTip(PlainText::toolTip(SwitcherRules::appSwitcherTooltip(rawName)));
    button()->setAccessibleName(SwitcherRules::appSwitcherAccessibleName(rawName));
    const auto status = app ? statusOf(*app) : std::nullopt;
    // Sessions may notify often, so the glyph is replaced only when the status differs from the
    // last one shown. Two refreshes in a row with the same running status keep one spinner, whose
    // animation is not restarted. The second test makes a glyph again when a status is due but the
    // button holds none.
    if (status != m_shownStatus || (status && !button()->trailing())) {
        m_shownStatus = status;
        button()->setTrailing(status ? new AppStatusGlyph(*status) : nullptr);
    }
}

SwitcherList* AppSwitcher::buildList() {
    // Every app's runs are read before any widget is made: a read that fails leaves nothing
    // half made behind.
    QList<QStringList> storefronts;
    for (const auto& app : m_apps) {
        QStringList runStorefronts;
        for (const auto& run : app->runs()) {
            runStorefronts.append(run->storefront());
        }
        storefronts.append(runStorefronts);
    }
    auto* list = new SwitcherList(this);
    const auto selected = m_context.window.selectedApp();
    // storefronts was filled in the order of m_apps with one entry per app, so the same index
    // serves both; m_apps must not change between the two loops.
    for (qsizetype index = 0; index < m_apps.size(); ++index) {
        const std::shared_ptr<TrackedApp>& app = m_apps[index];
        const QStringList& runStorefronts = storefronts[index];
        auto* artwork = new ArtworkView(m_context.services.artwork(), 22);
        artwork->setAddress(app->artworkURL());
        const auto status = statusOf(*app);
        auto* row = new SwitcherRow(artwork, SwitcherRules::shownName(*app), app == selected,
                                    status ? new AppStatusGlyph(*status) : nullptr);
        row->setToolTip(PlainText::toolTip(app->displayName(app->storefront()) +
                                           QLatin1Char('\n') +
                                           SwitcherRules::plansSummary(runStorefronts)));
        list->addRow(app->appId(), row);
    }
    auto* add = new SwitcherAddRow(QStringLiteral("Add App…"), QStringLiteral("Ctrl+N"));
    list->addFooter(add);
    // The handlers capture these pointers and not the switcher, and they are tied to the list, so
    // they end with it. The window model and services must outlive the list.
    WindowModel* window = &m_context.window;
    AppServices* services = &m_context.services;
    connect(add, &QAbstractButton::clicked, list, [list, window] {
        list->close();
        window->addApp(std::nullopt);
    });
    connect(list, &SwitcherList::chosen, list, [list, window, services](const QString& appId) {
        // An app deleted while the list was open is not found: nothing opens, but the list still
        // closes. In the removal handler below, a missing app leaves the list open.
        if (const auto app = findTrackedApp(services->store().mainContext(), appId)) {
            window->open(app);
        }
        list->close();
    });
    connect(list, &SwitcherList::removeRequested, list,
            [list, window, services](const QString& appId) {
                if (const auto app = findTrackedApp(services->store().mainContext(), appId)) {
                    list->close();
                    window->setPendingRemoval(app);
                }
            });
    ScreenContext context = m_context;
    connect(list, &SwitcherList::menuRequested, list,
            [context, list](const QString& appId, const QPoint& at) {
                auto* menu = new AppMenu(context, appId, list);
                connect(menu, &AppMenu::dismissRequested, list, &QWidget::close);
                menu->popup(at);
            });
    // The highlight starts on the selected app, else on the first row; with no apps there is none.
    list->setHighlighted(selected           ? std::optional(selected->appId())
                         : m_apps.isEmpty() ? std::nullopt
                                            : std::optional(m_apps.first()->appId()));
    return list;
}

} // namespace vantora
