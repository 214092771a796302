/*
 * Shows the page of one tracked app: a toolbar, a header, and a splitter with the section's
 * content beside an inspector. Changes of the app, the sessions, the store and the window model
 * arrive as notices; those that can alter which run is shown pass through followSources(), the
 * others go straight to refresh(). refresh() takes one reading of that state and hands it to the
 * parts, which rebuild content and inspector only when their keys differ. Most user actions write
 * to the window, the settings or the app and come back as such notices. Sheets follow flags in the
 * window model, which are cleared when the sheet closes.
 */
#include "ui/apppage/AppDetailView.h"

#include <algorithm>
#include <utility>

#include <QDialog>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MotionPreference.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "reports/PerformancePeriod.h"
#include "ui/apppage/AppHeader.h"
#include "ui/apppage/AppPageToolbar.h"
#include "publish/CSVDocument.h"
#include "ui/kit/HomeFileDialog.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/ContentSwap.h"
#include "ui/kit/PaneSplitter.h"
#include "ui/kit/WidgetDiscard.h"
#include "ui/domain/KeywordErrorAlert.h"
#include "ui/kit/Palette.h"
#include "app/ScreenParts.h"
#include "ui/apppage/AppInfoSheet.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

// The line between the page and its inspector, wide enough to catch with the pointer.
constexpr int appPageHandleWidth = 5;

const QString appPagePeriodKey = QStringLiteral("performance.period");

// A stored number counts only if performancePeriodFromDays() knows it; a missing or unknown one
// gives 28, so a bad setting never reaches the report screens.
int appPagePeriodDays(const UserDefaults& defaults) {
    const auto stored = defaults.integer(appPagePeriodKey);
    if (stored && performancePeriodFromDays(*stored)) {
        return static_cast<int>(*stored);
    }
    return 28;
}

} // namespace

// The order matters: widgets first, then the connections, then the remembered storefront and run,
// and only then the first followSources() and presentSheets(), which use all of these.
AppDetailView::AppDetailView(ScreenContext context, std::shared_ptr<TrackedApp> app,
                             QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_app(std::move(app))
    , m_starter(context.services.analysis(), context.services.defaults()) {
    setAccessibleName(QStringLiteral("App page"));
    m_periodDays = appPagePeriodDays(context.services.defaults());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new AppPageToolbar(this);
    column->addWidget(m_toolbar);
    m_header = new AppHeader(context.services.artwork(), this);
    WindowModel* window = &m_context.window;
    connect(m_header, &AppHeader::appStoreRequested, this, [window] {
        if (const auto url = window->appStorePage()) {
            LinkOpener::open(*url);
        }
    });
    connect(m_header, &AppHeader::appStoreConnectRequested, this, [window] {
        if (const auto url = window->appStoreConnectPage()) {
            LinkOpener::open(*url);
        }
    });
    connect(m_header, &AppHeader::getInfoRequested, this, [window] { window->setShowInfo(true); });
    column->addWidget(m_header);
    m_body = new PaneSplitter(appPageHandleWidth, this);
    // Without this a drag could squeeze a pane to nothing; the inspector is meant to go away only
    // by being hidden.
    m_body->setChildrenCollapsible(false);
    m_contentHost = new QWidget(m_body);
    auto* contentLayout = new QVBoxLayout(m_contentHost);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(m_contentHost);
    m_inspectorHost = new QWidget(m_body);
    m_inspectorHost->setObjectName(QStringLiteral("inspectorColumn"));
    auto* inspectorLayout = new QVBoxLayout(m_inspectorHost);
    inspectorLayout->setContentsMargins(0, 0, 0, 0);
    // The user drags the inspector between these widths; each section sets its ideal one.
    m_inspectorHost->setMinimumWidth(300);
    m_inspectorHost->setMaximumWidth(560);
    m_inspectorHost->hide();
    m_body->addWidget(m_inspectorHost);
    m_body->setStretchFactor(0, 1);
    m_body->setStretchFactor(1, 0);
    m_body->installEventFilter(this);
    // The signal comes from dragging the handle, not from setSizes(), so the call to shareBody()
    // does not lead back here. Index 1 is the inspector; the dragged width becomes the wanted one
    // and shareBody() then trims it to the room there is.
    connect(m_body, &QSplitter::splitterMoved, this, [this] {
        if (!m_inspectorHost->isHidden()) {
            m_inspectorWanted = m_body->sizes().value(1);
            shareBody();
        }
    });
    column->addWidget(m_body, 1);

    // The toolbar is given a function instead of a list, so the suggestions reflect the runs and
    // reports at the moment it asks.
    m_toolbar->setSuggestions([this] { return suggestions(); });
    connect(m_toolbar, &AppPageToolbar::storefrontChosen, this, [this](const QString& code) {
        m_app->setStorefront(code.toLower());
    });
    connect(m_toolbar, &AppPageToolbar::periodChosen, this, [this](int days) {
        m_context.services.defaults().setInteger(appPagePeriodKey, days);
        m_periodDays = days;
        // The report screens read the period when they are made: a new one shows the choice.
        m_contentKey.clear();
        refresh();
    });
    connect(m_toolbar, &AppPageToolbar::downloadReports, this, [this] {
        fireAndForget(m_context.services.asc().syncPerformance(m_app->appId(), true));
    });
    connect(m_toolbar, &AppPageToolbar::runChosen, this, &AppDetailView::chooseRun);
    connect(m_toolbar, &AppPageToolbar::deleteRun, this, &AppDetailView::askToDeleteRun);
    connect(m_toolbar, &AppPageToolbar::addSearches, this,
            [this] { m_context.window.setShowJudgeSearches(true); });
    connect(m_toolbar, &AppPageToolbar::findKeywords, this,
            [this] { m_context.window.findKeywords(m_app, m_starter); });
    connect(m_toolbar, &AppPageToolbar::cancelAnalysis, this,
            [this] { m_context.services.analysis().cancel(); });
    connect(m_toolbar, &AppPageToolbar::filterEdited, this,
            [this](const QString& text) { m_context.window.setFilter(text); });
    connect(m_toolbar, &AppPageToolbar::inspectorToggled, this,
            [this](bool show) { m_context.window.setShowInspector(show); });

    AppServices& services = m_context.services;
    // The app and the analysis session can change the storefront or bring a new run, so their
    // notices have to settle the run before drawing. Account and App Store Connect changes only
    // alter what is drawn around it.
    connect(m_app.get(), &Observable::changed, this, &AppDetailView::followSources);
    connect(&services.analysis(), &Observable::changed, this, &AppDetailView::followSources);
    connect(&services.account(), &Observable::changed, this, &AppDetailView::refresh);
    connect(&services.asc(), &Observable::changed, this, &AppDetailView::refresh);
    // Of the window, the page shows its section, search text, inspector and room.
    m_context.window.onChangeOf(WindowModel::Section | WindowModel::Filter |
                                    WindowModel::ShowInspector | WindowModel::ContentWidth |
                                    WindowModel::TrailingRoom,
                                this, [this] { refresh(); });
    m_context.window.onChangeOf(WindowModel::ShowInfo | WindowModel::ShowAddSearches |
                                    WindowModel::ShowJudgeSearches | WindowModel::ShowExporter,
                                this, [this] { presentSheets(); });
    // The app tells of its own fields and of runs joining or leaving it; a run tells the
    // store of its storefront, date and weights, which choose the run and name it, and a
    // listing read from App Store Connect of the live name and subtitle the header shows.
    services.store().mainContext().onChangeOf<AnalysisRun, ListingSnapshot>(
        this, [this] { followSources(); });
    // A period chosen in any window shows here too.
    services.defaults().observe(appPagePeriodKey, this, [this] { refresh(); });

    // A failed change of the searches, made on any section of the page, is said over it.
    new KeywordErrorAlert(services.analysis(), this);

    // Recorded before the first followSources(), so an analysis that finished before the page
    // opened is not mistaken for one that has just finished. The page then starts without a
    // selected run and leaves the choice to AppPageRules::currentRun().
    m_lastStorefront = m_app->storefront();
    m_lastRunID = services.analysis().lastRunID();
    if (m_app->ascConnected()) {
        fireAndForget(services.asc().refreshListing(m_app->appId(), false));
    }
    followSources();
    presentSheets();
    // Set last, so the first content is simply there and only later changes move in.
    m_appeared = true;
}

// Closing the sheets here, while the connections still stand, lets their finished handlers clear
// the window's flags. Destroyed merely as children, the dialogs would not emit finished, and a
// flag left set would open the sheet again on the next page.
AppDetailView::~AppDetailView() {
    for (const QPointer<QDialog>& sheet : {m_infoSheet, m_followSheet, m_judgeSheet}) {
        if (!sheet.isNull()) {
            sheet->close();
        }
    }
}

QList<std::shared_ptr<AnalysisRun>> AppDetailView::runsHere() const {
    return AppPageRules::runsHere(*m_app);
}

std::shared_ptr<AnalysisRun> AppDetailView::currentRun() const {
    return AppPageRules::currentRun(runsHere(), m_selectedRunID);
}

// Takes the storefronts of all the app's runs, not only those of the current storefront, and
// passes repeated codes on as they are. The month's cached report is preferred, the last report
// stands in for it, and with neither the rules work from the codes alone.
QList<SuggestedStorefront> AppDetailView::suggestions() const {
    QStringList codes;
    for (const auto& run : m_app->runs()) {
        codes.append(run->storefront());
    }
    ASCSession& asc = m_context.services.asc();
    std::optional<PerformanceReport> report =
        asc.cachedReport(m_app->appId(), PerformancePeriod::month);
    if (!report) {
        report = asc.lastReport(m_app->appId());
    }
    return AppPageRules::suggestedStorefronts(codes, report);
}

// Goes through followSources() because refresh() alone would draw the new run without telling the
// window, whose commands act on it.
void AppDetailView::chooseRun(const QUuid& id) {
    m_selectedRunID = id;
    followSources();
}

void AppDetailView::followSources() {
    if (m_app->isDeleted()) {
        return;
    }
    if (m_refreshing) {
        // Met while the page is being made: settled once the redraw is over.
        QTimer::singleShot(0, this, &AppDetailView::followSources);
        return;
    }
    followShownRun();
    refresh();
}

// Settles which run is shown and tells the window when it has changed. The steps build on each
// other: a new storefront drops the old selection, then a run that has just finished here may be
// selected, and only then is the current run worked out. If the user had picked a run in "us" and
// the storefront becomes "de", that pick is forgotten, and a "de" run finishing in the same pass
// is still selected.
void AppDetailView::followShownRun() {
    const QString storefront = m_app->storefront();
    if (storefront != m_lastStorefront) {
        m_lastStorefront = storefront;
        m_selectedRunID.reset();
    }
    const QList<std::shared_ptr<AnalysisRun>> runs = runsHere();
    const AnalysisSession& analysis = m_context.services.analysis();
    if (analysis.lastRunID() != m_lastRunID) {
        // The ID is remembered even when the run belongs to another app or storefront. Such a run
        // is considered once and is not forced on the user when they come to its storefront later.
        m_lastRunID = analysis.lastRunID();
        if (m_lastRunID) {
            const bool here = std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
                return run->id() == *m_lastRunID;
            });
            if (here) {
                m_selectedRunID = m_lastRunID;
            }
        }
    }
    const std::shared_ptr<AnalysisRun> run = AppPageRules::currentRun(runs, m_selectedRunID);
    const std::optional<QUuid> runID = run ? std::optional<QUuid>(run->id()) : std::nullopt;
    // Having no run is a state of its own here, so m_hadShownRun tells "nothing looked at yet"
    // from "looked, and there was none". The first pass therefore always reaches the window, even
    // with a null run.
    if (m_hadShownRun && runID == m_shownRunID) {
        return;
    }
    // False on the first pass, so search text the window already holds survives the opening of the
    // page; it is cleared only when one shown state gives way to another.
    const bool another = m_hadShownRun;
    m_hadShownRun = true;
    m_shownRunID = runID;
    // The window's commands act on the run shown; the window drops the searches and the
    // competitor chosen in another run, and the page the search typed over this one's last run.
    WindowModel& window = m_context.window;
    const WindowModel::BatchGuard batch(window);
    window.setCurrentRun(run);
    if (another) {
        window.setFilter(QString());
    }
}

// Section, runs and current run are read once and the same values go to each part, so the parts
// agree within one pass. The density has to be set before the header and toolbar are refreshed,
// since both read m_density.
void AppDetailView::refresh() {
    logRefresh(*this);
    if (m_app->isDeleted()) {
        return;
    }
    if (m_refreshing) {
        // A screen being made has changed what the page shows: drawn again once this is over.
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    AppServices& services = m_context.services;
    const WindowModel& window = m_context.window;
    const AnalysisSession& analysis = services.analysis();

    // Another window may have changed the period; the report screens are made anew for it.
    const int period = appPagePeriodDays(services.defaults());
    if (period != m_periodDays) {
        m_periodDays = period;
    }
    const QString storefront = m_app->storefront();
    const QList<std::shared_ptr<AnalysisRun>> runs = runsHere();
    const std::shared_ptr<AnalysisRun> run = AppPageRules::currentRun(runs, m_selectedRunID);
    const bool runningHere = AppPageRules::isRunningHere(analysis, *m_app);
    const RunTab section = window.section();

    // On the first pass there is no last section, so nothing counts as a move. The direction is
    // worked out only on a real move and otherwise keeps its last value.
    const bool moved = m_lastSection && *m_lastSection != section;
    if (moved) {
        m_movingForward = AppPageRules::movesForward(*m_lastSection, section);
    }
    m_lastSection = section;
    // The window shows the page's title as its navigation title.
    setWindowTitle(runTabTitle(section));

    // The inspector needs three things: a section that offers one, the window's switch turned on,
    // and enough width. Lack of width does not touch the switch, so the inspector returns by
    // itself once the window is wide enough again.
    const bool available = AppPageRules::inspectorAvailable(section, run != nullptr, runningHere);
    const bool fits = AppPageRules::inspectorFits(window.contentWidth());
    const bool wanted = available && window.showInspector() && fits;
    m_density = AppPageRules::fittingDensity(window.contentWidth(), window.showInspector());

    // An app without an entry counts as version 0. The number is recorded along with the build it
    // starts, so further refreshes at the same version do not start another.
    const qint64 version = services.asc().performanceVersion().value(m_app->appId(), 0);
    if (version != m_builtVersion) {
        m_builtVersion = version;
        startReportBuild();
    }

    refreshHeader(storefront);
    refreshToolbar(section, runs, run, runningHere, available);
    refreshContent(section, moved, runningHere, run);
    refreshInspector(section, wanted, run);
    refreshAlert();
    m_refreshing = false;
    // However many changes came in during the redraw, one more refresh is queued. It runs from the
    // event loop and not from here, so refreshes never nest.
    if (std::exchange(m_refreshAgain, false)) {
        QTimer::singleShot(0, this, &AppDetailView::refresh);
    }
}

// Builds for the month, the same period suggestions() asks the cache for, whatever period the user
// has chosen. The page does not wait for the result.
void AppDetailView::startReportBuild() {
    fireAndForget(m_context.services.asc().buildReports(m_app->appId(), PerformancePeriod::month));
}

// The name is cut to its brand part in every density but regular, and an empty subtitle gives way
// to the seller, so the second line is blank only if both are empty.
void AppDetailView::refreshHeader(const QString& storefront) {
    const QString display = m_app->displayName(storefront);
    const QString brand = brandPart(display);
    const QString subtitle = m_app->subtitle(storefront);
    AppHeader::Content content;
    content.artworkURL = m_app->artworkURL();
    content.name = m_density == ToolbarDensity::regular ? display : brand;
    content.brandName = brand;
    content.subtitle = subtitle.isEmpty() ? m_app->seller() : subtitle;
    content.storefrontCode = storefront;
    content.storefrontName = storefrontForCode(storefront).name();
    content.connected = m_app->ascConnected();
    content.compact = m_density == ToolbarDensity::compact;
    content.storeLinks = true;
    m_header->setContent(std::move(content));
}

// Fills in a complete state each time, so the toolbar is not left with a field from an earlier run
// or section. The search text comes from the window, which is how a filter cleared by
// followShownRun() also empties the field.
void AppDetailView::refreshToolbar(RunTab section, const QList<std::shared_ptr<AnalysisRun>>& runs,
                                   const std::shared_ptr<AnalysisRun>& run, bool runningHere,
                                   bool available) {
    AppServices& services = m_context.services;
    const WindowModel& window = m_context.window;
    const auto& states = services.asc().performanceState();
    const auto state = states.constFind(m_app->appId());
    AppPageToolbar::State s;
    s.section = section;
    s.storefront = m_app->storefront();
    s.density = m_density;
    s.runsHere = runs;
    s.currentRun = run;
    s.runningHere = runningHere;
    s.anyRunning = services.analysis().isRunning();
    s.signedIn = services.analysis().account().isSignedIn();
    s.ascConnected = m_app->ascConnected();
    // An app without an entry in the session's states counts as not syncing.
    s.syncing = state != states.constEnd() &&
                state->kind == ASCSession::PerformanceState::Kind::syncing;
    s.periodDays = m_periodDays;
    s.inspectorAvailable = available;
    s.showInspector = window.showInspector();
    s.inspectorFits = AppPageRules::inspectorFits(window.contentWidth());
    s.trailingRoom = window.trailingRoom();
    s.filter = window.filter();
    m_toolbar->setState(std::move(s));
}

// Content is replaced only when its key changes, and the key names all that should force a new
// screen. From Plan to Keywords with the same idle run, both keys are "run:" plus its ID, so the
// page stays. While an analysis runs here, the key is the section's title plus "|running" instead,
// so those two sections differ.
void AppDetailView::refreshContent(RunTab section, bool moved, bool runningHere,
                                   const std::shared_ptr<AnalysisRun>& run) {
    const bool runSection =
        section == RunTab::Plan || section == RunTab::Keywords || section == RunTab::Competitors;
    QString key = runTabTitle(section) + (runningHere ? QStringLiteral("|running") : QString());
    if (!runningHere && runSection) {
        // The run page follows the section itself, so a move among its sections keeps it and
        // only a different run makes a new one.
        key = run ? QStringLiteral("run:") + run->id().toString() : QStringLiteral("run:none");
    }
    // Only the two report sections depend on the period: going from 28 to another number changes
    // their key and no other section's.
    if (section == RunTab::Performance || section == RunTab::Revenue) {
        key += QStringLiteral("|") + QString::number(m_periodDays);
    }
    if (key == m_contentKey) {
        // The kept run page shows the new section's screen; it comes in as a new page would.
        if (moved && m_content && m_appeared && isVisible()) {
            moveContentIn(m_content);
        }
        return;
    }
    m_contentKey = key;
    QWidget* next = nullptr;
    // The order of these branches decides what wins. Rankings comes first, so it stays usable
    // during an analysis; the progress screen then takes the place of every other section, reports
    // included. A run page or the no-plan page is reached only when nothing is running here.
    if (section == RunTab::Rankings) {
        next = m_context.parts.rankingsSection(m_context, m_app, m_contentHost);
    } else if (runningHere) {
        next = m_context.parts.analysisProgress(m_context, m_app, m_contentHost);
    } else if (section == RunTab::Performance) {
        next = m_context.parts.performanceSection(m_context, m_app, m_contentHost);
    } else if (section == RunTab::Revenue) {
        next = m_context.parts.revenueSection(m_context, m_app, m_contentHost);
    } else if (run) {
        next = m_context.parts.runSection(m_context, run, m_app, m_contentHost);
    } else {
        next = m_context.parts.noPlanSection(m_context, m_app, m_contentHost);
    }
    // The section may be the sender of the request that led here (a double-click in its table).
    swapContent(*m_contentHost->layout(), m_content, next);
    // Content made for a page that has not appeared yet, or is not visible, is put in place
    // without motion.
    if (!m_appeared || !isVisible()) {
        return;
    }
    moveContentIn(next);
}

// Fades the widget in and, unless reduced motion is set, slides it a short way. The effect and the
// animations belong to the widget, so they go with it if it is replaced midway.
void AppDetailView::moveContentIn(QWidget* next) {
    // A motion still under way ends where it was going before the next begins, so that two
    // never move the same content.
    if (m_contentMotion) {
        // Running to the end puts the content at its final position and emits finished, which
        // removes its opacity effect. Calling stop() would leave it halfway, without that signal.
        m_contentMotion->setCurrentTime(m_contentMotion->totalDuration());
    }
    const bool reduced = m_context.services.motion().reduced();
    auto* effect = new QGraphicsOpacityEffect(next);
    // Transparent from the start, so the widget is not painted once at full strength before the
    // fade begins.
    effect->setOpacity(0);
    next->setGraphicsEffect(effect);
    auto* group = new QParallelAnimationGroup(next);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(reduced ? 150 : 350);
    fade->setEasingCurve(reduced ? QEasingCurve::InOutQuad : QEasingCurve::OutCubic);
    group->addAnimation(fade);
    if (!reduced) {
        // A widget just added has no final position until its layout has run, and the slide needs
        // that position as its end. If it rests at x 0, moving forward starts at 8 and moving back
        // at -8.
        m_contentHost->layout()->activate();
        const QPoint end = next->pos();
        auto* slide = new QPropertyAnimation(next, "pos", group);
        slide->setStartValue(end + QPoint(m_movingForward ? 8 : -8, 0));
        slide->setEndValue(end);
        slide->setDuration(350);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        group->addAnimation(slide);
    }
    // Removing the effect when the motion ends also deletes it; left on, it would keep drawing the
    // whole section through an off-screen image.
    QPointer<QWidget> shown(next);
    connect(group, &QAbstractAnimation::finished, next, [shown] {
        if (!shown.isNull()) {
            shown->setGraphicsEffect(nullptr);
        }
    });
    m_contentMotion = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// An empty key means no inspector, whether it is not wanted or there is no run to inspect.
// Otherwise the key joins section and run, so a change of either makes a new one.
void AppDetailView::refreshInspector(RunTab section, bool wanted,
                                     const std::shared_ptr<AnalysisRun>& run) {
    m_inspectorShown = wanted;
    QString key;
    if (wanted && run) {
        key = runTabTitle(section) + QStringLiteral("|") + run->id().toString();
    }
    const bool wasHidden = m_inspectorHost->isHidden();
    m_inspectorHost->setVisible(!key.isEmpty());
    if (key.isEmpty()) {
        m_inspectorSizedFor.reset();
    } else if (wasHidden || m_inspectorSizedFor != section) {
        // A freshly shown inspector starts at its section's ideal width; a width the user
        // dragged to holds while the section stays.
        m_inspectorSizedFor = section;
        m_inspectorWanted = section == RunTab::Keywords ? 360 : 380;
    }
    shareBody();
    if (key == m_inspectorKey) {
        return;
    }
    m_inspectorKey = key;
    // This also runs when the new key is empty, so a hidden column does not keep an old inspector
    // alive.
    if (m_inspector) {
        m_inspectorHost->layout()->removeWidget(m_inspector);
        discardWidget(m_inspector);
        m_inspector = nullptr;
    }
    if (key.isEmpty()) {
        return;
    }
    // Every section but Keywords gets the competitor inspector, so a further section that offers
    // an inspector needs its own branch here.
    if (section == RunTab::Keywords) {
        m_inspector = m_context.parts.keywordInspector(m_context, run, m_app, m_inspectorHost);
    } else {
        m_inspector = m_context.parts.competitorInspector(m_context, run, m_app, m_inspectorHost);
    }
    m_inspectorHost->layout()->addWidget(m_inspector);
}

// Divides the splitter's width between content and inspector. With a body of 1005 and a handle of
// 5 the total is 1000; a wanted 380 leaves 620 for the content, provided minimumContent is not
// above that. The wanted width itself is not overwritten, so an inspector squeezed by a small
// window gets its width back when the window grows.
void AppDetailView::shareBody() {
    if (m_inspectorHost->isHidden()) {
        return;
    }
    const int total = m_body->width() - m_body->handleWidth();
    // The content keeps its least width; what does not fit of it scrolls in its own pane.
    const int room = std::min(m_inspectorHost->maximumWidth(),
                              total - int(AppPageRules::minimumContent));
    // The minimum is applied last and so wins over the room: with a total of 250 the inspector is
    // still given 300, and the content's share is held at 0 instead of going to -50.
    const int inspector =
        std::max(m_inspectorHost->minimumWidth(), std::min(m_inspectorWanted, room));
    const QList<int> sizes{std::max(0, total - inspector), inspector};
    if (m_body->sizes() != sizes) {
        m_body->setSizes(sizes);
    }
}

int AppDetailView::inspectorWidth() const {
    return m_inspectorHost->isHidden() ? 0 : m_inspectorHost->width();
}

// Catches resizes of the splitter that do not pass through refresh(). The event is only watched,
// not consumed, and width() already holds the new value when it arrives.
bool AppDetailView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_body && event->type() == QEvent::Resize) {
        shareBody();
    }
    return QWidget::eventFilter(watched, event);
}

// A flag in the window asks for a sheet, and a live pointer means it is already open, so repeated
// calls do not open a second one. When a sheet closes, its handler clears the flag so that the
// same request can be made again.
void AppDetailView::presentSheets() {
    logRefresh(*this);
    if (m_app->isDeleted()) {
        return;
    }
    const std::shared_ptr<AnalysisRun> run = currentRun();
    WindowModel& window = m_context.window;
    QPointer<WindowModel> model(&window);
    if (window.showInfo() && m_infoSheet.isNull()) {
        m_infoSheet = new AppInfoSheet(m_app, m_context.services.asc(), m_context.services.artwork(), this);
        connect(m_infoSheet, &QDialog::finished, this, [model] {
            if (!model.isNull()) {
                model->setShowInfo(false);
            }
        });
        m_infoSheet->open();
    }
    // A closed sheet is deleted, so the next request makes a fresh one; a request that cannot
    // be met (no analysis to add searches to) is withdrawn rather than left to fire later.
    if (window.showAddSearches() && m_followSheet.isNull()) {
        m_followSheet = m_context.parts.followSearchesSheet(m_context, m_app, this);
        m_followSheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_followSheet, &QDialog::finished, this, [model] {
            if (!model.isNull()) {
                model->setShowAddSearches(false);
            }
        });
        m_followSheet->open();
    }
    if (window.showJudgeSearches() && m_judgeSheet.isNull()) {
        if (!run) {
            // Withdrawn after this notice has reached everyone, not in the middle of it.
            QTimer::singleShot(0, this, [model] {
                if (!model.isNull()) {
                    model->setShowJudgeSearches(false);
                }
            });
        } else {
            m_judgeSheet = m_context.parts.addSearchesSheet(m_context, run, m_app, this);
            m_judgeSheet->setAttribute(Qt::WA_DeleteOnClose);
            connect(m_judgeSheet, &QDialog::finished, this, [model] {
                if (!model.isNull()) {
                    model->setShowJudgeSearches(false);
                }
            });
            m_judgeSheet->open();
        }
    }
    if (window.showExporter() && m_exporter.isNull()) {
        openExporter();
    }
}

// The dialog is opened without blocking, so this returns at once and the saving happens in
// fileSelected. Cancelling emits only finished, which clears the window's flag and writes nothing.
void AppDetailView::openExporter() {
    auto* dialog = homeFileDialog(this, QStringLiteral("Export Keywords"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("Comma-separated text (*.csv)"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->selectFile(proposedExportName() + QStringLiteral(".csv"));
    m_exporter = dialog;
    QPointer<WindowModel> model(&m_context.window);
    QPointer<AppDetailView> page(this);
    connect(dialog, &QFileDialog::fileSelected, this, [page](const QString& path) {
        if (!page.isNull()) {
            page->exportKeywords(path);
        }
    });
    connect(dialog, &QDialog::finished, this, [model] {
        if (!model.isNull()) {
            model->setShowExporter(false);
        }
    });
    dialog->open();
}

// The date is that of the run, so an older analysis is not offered under today's date; the clock
// is used only when there is no run.
QString AppDetailView::proposedExportName() const {
    const auto run = currentRun();
    return AppPageRules::exportFileName(m_app->storefront(),
                                        run ? run->createdAt() : Clock::current().now());
}

std::optional<CSVDocument> AppDetailView::exportDocument() const {
    const auto run = currentRun();
    if (!run) {
        return std::nullopt;
    }
    return CSVDocument::ofRun(*run);
}

// Without a run it returns false and shows nothing. write() gives back a reason only when it
// fails, so a value there is the error and an empty result is success.
bool AppDetailView::exportKeywords(const QString& path) {
    const std::optional<CSVDocument> document = exportDocument();
    if (!document) {
        return false;
    }
    if (const auto reason = document->write(path)) {
        showFailure(QStringLiteral("Could not save the keywords"), *reason);
        return false;
    }
    return true;
}

// Keeps at most one analysis alert on this page: new text goes into the open alert, and a cleared
// error closes it.
void AppDetailView::refreshAlert() {
    const std::optional<QString>& error = m_context.services.analysis().errorMessage();
    if (!error) {
        // Read in another window: every page's alert goes with the text.
        if (!m_alert.isNull()) {
            m_alert->close();
        }
        return;
    }
    if (!m_alert.isNull()) {
        m_alert->setMessage(*error);
        return;
    }
    // The session's text comes from outside (server answers among it), so it is the plain
    // text of the sheet and the title says what happened.
    auto* alert = AlertSheet::notice(QStringLiteral("Analysis failed"), *error, this);
    m_alert = alert;
    AnalysisSession* analysis = &m_context.services.analysis();
    // Closing the alert dismisses the error in the shared session. That change comes back to each
    // open page as a notice, and their alerts close through the branch above.
    connect(alert, &QDialog::finished, this, [analysis] { analysis->dismissError(); });
    alert->open();
}

// A second request while the question is open is ignored. Both answers arrive through finished, so
// confirmed() decides whether anything is deleted.
void AppDetailView::askToDeleteRun() {
    if (!m_deleteDialog.isNull()) {
        return;
    }
    auto* dialog = AlertSheet::confirmation(
        QStringLiteral("Delete this analysis?"),
        QStringLiteral("The judged searches and your ticks for this analysis are removed. Other "
                       "analyses are kept."),
        QStringLiteral("Delete"), true, this);
    m_deleteDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog->confirmed()) {
            deleteCurrentRun();
        }
    });
    dialog->open();
}

bool AppDetailView::deleteCurrentRun() {
    const auto run = currentRun();
    if (!run) {
        return false;
    }
    // Cleared before the removal, so whatever the removal sets off already chooses among the runs
    // that are left. The local pointer keeps the run object alive until this method returns.
    m_selectedRunID.reset();
    ModelContext& context = m_context.services.store().mainContext();
    context.remove(run);
    // The window's commands act on the run shown next, never on the one just deleted.
    followSources();
    // save() reports failure by throwing; the user is shown the reason and the caller gets false.
    try {
        context.save();
    } catch (const Error& error) {
        showFailure(QStringLiteral("Could not delete the analysis"), error.message());
        return false;
    }
    return true;
}

// Only the latest failure stays on screen: an earlier notice is closed before the new one opens.
void AppDetailView::showFailure(const QString& title, const QString& reason) {
    if (!m_failure.isNull()) {
        m_failure->close();
    }
    auto* box = AlertSheet::notice(title, reason, this);
    m_failure = box;
    box->open();
}

// Gives the window model the page's right edge in the coordinates of the top-level widget: a page
// starting at x 240 and 760 wide reports 1000. The check is needed because mapTo() wants a parent,
// and a page that is itself the top-level widget has none.
void AppDetailView::reportDetailEnd() {
    if (QWidget* top = window(); top != nullptr && top != this) {
        m_context.window.setDetailEnd(mapTo(top, QPoint(width(), 0)).x());
    }
}

void AppDetailView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reportDetailEnd();
}

// A move shifts the right edge even when the width stays the same, so it is reported just as a
// resize is.
void AppDetailView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    reportDetailEnd();
}

void AppDetailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is resolved at each paint, so a changed palette shows with the next repaint.
    painter.fillRect(rect(), Palette::canvas().resolve(palette()));
}

} // namespace vantora
