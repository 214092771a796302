/*
 * Builds the sidebar column and keeps it in step with the window model, the analysis session, the
 * updater and the store. Store changes lead to reload(), which fetches apps and explorations for
 * the switchers and then calls refreshRows(); window and analysis changes go straight to
 * refreshRows(), which settles visibility, selection and enabled state. When the selection moves
 * between visible rows, the rows hide their own pills and the sidebar paints a sliding one beneath
 * them until the animation ends. The update notice is inserted at a remembered layout index and
 * comes and goes by itself, and app links dropped on the column are passed to the window.
 */
#include "ui/shell/SidebarView.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/AppUpdater.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/Exploration.h"
#include "model/ListingSnapshot.h"
#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/kit/CopyDrop.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/LinkDropHighlight.h"
#include "ui/shell/AppSwitcher.h"
#include "ui/shell/ExploreSwitcher.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/WidgetDiscard.h"
#include "ui/shell/SidebarSectionRow.h"
#include "ui/shell/SwitcherRules.h"
#include "ui/shell/UpdateAvailableButton.h"
#include "ui/shell/UpdateDialog.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

// Revenue has no symbol here and yields an empty name. There is no default case, so a compiler
// that checks enum switches can point out a newly added tab.
QString sidebarSymbol(RunTab tab) {
    switch (tab) {
    case RunTab::Plan:
        return QStringLiteral("list.bullet.clipboard");
    case RunTab::Keywords:
        return QStringLiteral("text.magnifyingglass");
    case RunTab::Rankings:
        return QStringLiteral("list.number");
    case RunTab::Competitors:
        return QStringLiteral("person.2");
    case RunTab::Performance:
        return QStringLiteral("chart.line.uptrend.xyaxis");
    case RunTab::Revenue:
        break;
    }
    return {};
}

QWidget* sidebarHairline(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(new Hairline(Qt::Horizontal, holder));
    return holder;
}

// A widget with room below it, as the switchers sit 10 points above their entry.
// Slides the update notice up from the sidebar's bottom edge while it fades in, or back down
// while it fades out; a notice that leaves is deleted at the end.
void sidebarSlideNotice(QWidget* notice, bool entering, const MotionToken& token) {
    // setGraphicsEffect() hands the effect to the notice, and the animation is the notice's child,
    // so both go when the notice goes.
    auto* fade = new QGraphicsOpacityEffect(notice);
    fade->setOpacity(entering ? 0.0 : 1.0);
    notice->setGraphicsEffect(fade);
    // The present position is taken as the resting place, so the layout must have placed a notice
    // before it is slid in.
    const QPoint rest = notice->pos();
    const int travel = notice->height();
    auto* motion = new QVariantAnimation(notice);
    QObject::connect(motion, &QVariantAnimation::valueChanged, notice,
                     [notice, fade, rest, travel](const QVariant& value) {
                         // The value may overshoot its range. For a notice 40 high, a value of
                         // 0.25 means a quarter of the opacity and 30 below the resting place.
                         const double shown = std::clamp(value.toDouble(), 0.0, 1.0);
                         fade->setOpacity(shown);
                         notice->move(rest.x(), rest.y() + qRound((1.0 - shown) * travel));
                     });
    QObject::connect(motion, &QVariantAnimation::finished, notice, [notice, entering] {
        if (entering) {
            // Removes and deletes the effect, so the settled notice is painted directly again.
            notice->setGraphicsEffect(nullptr);
        } else {
            // Deletion waits for the event loop, because this runs inside a signal of an animation
            // that the notice owns.
            notice->deleteLater();
        }
    });
    runMotion(*motion, entering ? 0.0 : 1.0, entering ? 1.0 : 0.0, token);
}

// The holder, not the child, is what goes into the sidebar's layout. To hide the child along with
// its padding, hide its parent, as refreshRows() does for the app switcher.
QWidget* sidebarPadded(QWidget* child, int bottom, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, bottom);
    layout->addWidget(child);
    return holder;
}

// The symbol above the empty state's words.
class SidebarEmptySymbol : public QWidget {
public:
    explicit SidebarEmptySymbol(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(24, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolProvider::paint(painter, rect(), QStringLiteral("macwindow"),
                            Palette::textSecondary().resolve(palette()));
    }
};

} // namespace

// buildEmptyState() runs within the initialiser list and reads m_context, so m_context has to be
// initialised before m_emptyState.
SidebarView::SidebarView(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_later(this, &SidebarView::reload)
    , m_layout(new QVBoxLayout(this))
    , m_appSwitcher(new AppSwitcher(context, this))
    , m_emptyState(buildEmptyState())
    , m_exploreSwitcher(new ExploreSwitcher(context, this))
    , m_exploreRow(new SidebarSectionRow(QStringLiteral("Explore"), QStringLiteral("binoculars"),
                                         QStringLiteral("Ctrl+6"), this))
    , m_watchRow(new SidebarSectionRow(QStringLiteral("Watch"), QStringLiteral("eye"),
                                       QStringLiteral("Ctrl+7"), this)) {
    m_pillMotion = new QVariantAnimation(this);
    connect(m_pillMotion, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The rows take the pill back once it has arrived; until then paintEvent() draws it.
    connect(m_pillMotion, &QVariantAnimation::finished, this, [this] {
        for (SidebarSectionRow* row : allRows()) {
            row->setPillHidden(false);
        }
        update();
    });
    setAcceptDrops(true);
    m_dropHighlight = new LinkDropHighlight(this);
    // The badge stays clear of what stands at the sidebar's foot: the update notice, the
    // feedback link and the account chip.
    m_dropHighlight->keepBadgeAbove([this] {
        // Walks the foot of the column from the top down and stops at the first part that is not
        // hidden. The layout is read at each call because the notice comes and goes; with nothing
        // there the whole height is free.
        for (int i = m_updateIndex; i < m_layout->count(); ++i) {
            const QWidget* part = m_layout->itemAt(i)->widget();
            if (part && !part->isHidden()) {
                return part->y();
            }
        }
        return height();
    });
    setMinimumWidth(200);
    m_layout->setContentsMargins(10, 4, 10, 10);
    m_layout->setSpacing(4);
    m_layout->addWidget(sidebarPadded(m_appSwitcher, 10, this));
    m_layout->addWidget(m_emptyState);
    // Shortcuts are numbered in the order of the listed tabs, from Ctrl+1. Explore and Watch show
    // Ctrl+6 and Ctrl+7, so a sixth listed tab would collide with Explore.
    int key = 1;
    for (const RunTab tab : listedRunTabs()) {
        auto* row = new SidebarSectionRow(runTabTitle(tab), sidebarSymbol(tab),
                                          QStringLiteral("Ctrl+%1").arg(key++), this);
        // The handlers capture a pointer to the window model, not the context parameter, which is
        // a local copy and ends with the constructor. The model must outlive these connections.
        WindowModel* window = &context.window;
        connect(row, &QAbstractButton::clicked, this, [window, tab] { window->show(tab); });
        m_sectionRows.append({tab, row});
        m_layout->addWidget(row);
    }
    m_layout->addWidget(sidebarHairline(this));
    m_layout->addWidget(sidebarPadded(m_exploreSwitcher, 10, this));
    m_layout->addWidget(m_exploreRow);
    m_layout->addWidget(sidebarHairline(this));
    // The factory may answer null, and then the Watch row stands without a switcher; the feedback
    // link and account chip below are treated alike.
    if (QWidget* watchSwitcher = ScreenFactory::watchSwitcher(context, this)) {
        m_layout->addWidget(sidebarPadded(watchSwitcher, 10, this));
    }
    m_layout->addWidget(m_watchRow);
    for (SidebarSectionRow* row : allRows()) {
        row->setMotionPreference(&context.services.motion());
    }
    m_layout->addStretch(1);
    // The place just after the stretch and before the feedback link. Anything added to the layout
    // above this point later on would make the index stale.
    m_updateIndex = m_layout->count();
    if (QWidget* feedback = ScreenFactory::feedbackLink(context, this)) {
        m_layout->addWidget(feedback);
    }
    if (QWidget* chip = ScreenFactory::accountChip(context, this)) {
        m_layout->addWidget(chip);
    }

    WindowModel* window = &context.window;
    connect(m_exploreRow, &QAbstractButton::clicked, this,
            [window] { window->openExploration(std::nullopt); });
    connect(m_watchRow, &QAbstractButton::clicked, this,
            [window] { window->openWatch(std::nullopt); });
    // These parts of the window model decide which row is selected and whether the section rows
    // are enabled.
    window->onChangeOf(WindowModel::SelectedApp | WindowModel::Section | WindowModel::Exploring |
                           WindowModel::Watching,
                       this, [this] { refreshRows(); });
    // A session that starts or ends changes whether the section rows can be used.
    connect(&context.services.analysis(), &Observable::changed, this, &SidebarView::refreshRows);
    connect(&context.services.updater(), &Observable::changed, this, &SidebarView::refreshUpdate);
    // The switchers name each app by its live listing, else by its newest run's.
    ModelContext& store = context.services.store().mainContext();
    store.onChangeOf<TrackedApp, ListingSnapshot, AnalysisRun, Exploration>(
        this, [this] { m_later.request(); });
    // The first fill comes after the layout is complete: refreshUpdate() needs m_updateIndex, and
    // orderTabStops() walks the finished layout.
    reload();
    refreshUpdate();
    orderTabStops();
}

QWidget* SidebarView::buildEmptyState() {
    auto* state = new QWidget(this);
    state->setObjectName(QStringLiteral("sidebarEmptyState"));
    auto* layout = new QVBoxLayout(state);
    layout->setContentsMargins(10, 20, 10, 20);
    layout->setSpacing(8);
    layout->addWidget(new SidebarEmptySymbol(state), 0, Qt::AlignHCenter);
    auto* title = new KitLabel(QStringLiteral("No apps yet"), TextStyle::body,
                               Palette::textPrimary(), state);
    title->setPixelFont(12, QFont::DemiBold);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    auto* words = new KitLabel(
        QStringLiteral("Add one from App Store Connect, or drop an App Store link here."),
        TextStyle::footnote, Palette::textSecondary(), state);
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignHCenter);
    layout->addWidget(words);
    auto* add = new PillButton(QStringLiteral("Add App…"), PillButton::Kind::secondary, state);
    add->setSymbol(QStringLiteral("plus"));
    add->setCompact(true);
    add->setMotionPreference(&m_context.services.motion());
    WindowModel* window = &m_context.window;
    // No source is given here, whereas a dropped link names AddAppSource::Link.
    connect(add, &QAbstractButton::clicked, state, [window] { window->addApp(std::nullopt); });
    layout->addSpacing(4);
    layout->addWidget(add, 0, Qt::AlignHCenter);
    return state;
}

void SidebarView::reload() {
    const auto apps = m_context.services.trackedApps();
    // Set before refreshRows(), which chooses by it between the section rows and the empty state.
    m_hasApps = !apps.isEmpty();
    m_appSwitcher->setApps(apps);
    FetchDescriptor<Exploration> descriptor;
    // Newest exploration first.
    descriptor.sortBefore = sortBy(&Exploration::createdAt, SortOrder::Descending);
    m_exploreSwitcher->setExplorations(
        m_context.services.store().mainContext().fetch(descriptor));
    refreshRows();
}

// Works everything out afresh from the current state, so it may be called for any change and in
// any order.
void SidebarView::refreshRows() {
    logRefresh(*this);
    const WindowModel& window = m_context.window;
    const auto app = window.selectedApp();
    // The switcher's parent is its padded holder; hiding the switcher alone would leave the 10
    // points of padding behind.
    m_appSwitcher->parentWidget()->setVisible(m_hasApps);
    m_emptyState->setVisible(!m_hasApps);
    const AnalysisSession& analysis = m_context.services.analysis();
    // Only a run for the selected app counts; an analysis of another app leaves the rows enabled.
    const bool analysing =
        app && analysis.isRunning() && analysis.runningAppKey() == app->appId();
    for (const auto& [tab, row] : m_sectionRows) {
        row->setVisible(m_hasApps);
        // Exploring and watching take the selection away from the sections, though the window
        // still has a current section.
        row->setSelected(!window.exploring() && !window.watching() && app &&
                         window.section() == tab);
        row->setEnabled(app && !analysing);
    }
    m_exploreRow->setSelected(window.exploring());
    m_watchRow->setSelected(window.watching());
    SidebarSectionRow* selected = nullptr;
    // Visibility was settled just above, so hidden section rows are passed over. While the sidebar
    // itself is not on screen no row counts as visible and the result is null.
    for (SidebarSectionRow* row : allRows()) {
        if (row->isSelected() && row->isVisible()) {
            selected = row;
        }
    }
    if (selected != m_pillRow) {
        // With null on either side movePill() does nothing, and the pill simply appears on its row
        // or vanishes.
        movePill(m_pillRow, selected);
        m_pillRow = selected;
    }
}

// Top to bottom as laid out: the sections, then Explore, then Watch.
QList<SidebarSectionRow*> SidebarView::allRows() const {
    QList<SidebarSectionRow*> rows;
    for (const auto& [tab, row] : m_sectionRows) {
        rows.append(row);
    }
    rows.append(m_exploreRow);
    rows.append(m_watchRow);
    return rows;
}

void SidebarView::orderTabStops() {
    // The parts are made in another order than they are laid out (the switchers before the
    // sections, the update notice last), and Qt's Tab order is the order of making.
    QWidget* previous = nullptr;
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget* item = m_layout->itemAt(i)->widget();
        // Spacers and the stretch have no widget.
        if (!item) {
            continue;
        }
        // The item itself comes first because it may be a stop, as a row is; a padded holder
        // contributes its children.
        QList<QWidget*> stops{item};
        stops.append(item->findChildren<QWidget*>());
        for (QWidget* stop : stops) {
            // Tab order can only link widgets of one window, so a child that is a window of its
            // own is left out.
            if (!(stop->focusPolicy() & Qt::TabFocus) || stop->window() != window()) {
                continue;
            }
            if (previous) {
                // Links the stops pairwise: for A, B and C it sets A before B, then B before C.
                QWidget::setTabOrder(previous, stop);
            }
            previous = stop;
        }
    }
}

// A slide needs two rows and a visible start. Otherwise it returns before hiding any pill, so the
// selected row paints its own at once.
void SidebarView::movePill(SidebarSectionRow* from, SidebarSectionRow* to) {
    if (!from || !to || !isVisible() || !from->isVisible()) {
        return;
    }
    // The rows are direct children of the sidebar, so their geometry is already in the coordinates
    // paintEvent() uses.
    m_pillFrom = QRectF(from->geometry());
    m_pillTo = QRectF(to->geometry());
    for (SidebarSectionRow* row : allRows()) {
        // Hidden on all rows, so that neither the old nor the new one shows a second pill; the
        // finished handler undoes it.
        row->setPillHidden(true);
    }
    runMotion(*m_pillMotion, 0, 1, Motion::forStateChange(m_context.services.motion().reduced()));
}

void SidebarView::refreshUpdate() {
    const auto version = m_context.services.updater().availableVersion();
    const MotionToken& token = Motion::forStateChange(m_context.services.motion().reduced());
    // A notice goes when no update is available any more or when it names another version.
    if (m_updateNotice && (!version || !m_updateButton || m_updateButton->version() != *version)) {
        QWidget* leaving = m_updateNotice;
        // Cleared before the slide so that the next step sees no notice. Going from 1.2 to 1.3,
        // the old notice leaves and the new one is made within the same call.
        m_updateNotice = nullptr;
        m_updateButton = nullptr;
        if (isVisible()) {
            sidebarSlideNotice(leaving, false, token);
        } else {
            // Off screen there is nothing to animate, so the notice is dropped without a slide.
            discardWidget(leaving);
        }
    }
    if (version && !m_updateNotice) {
        m_updateButton = new UpdateAvailableButton(*version, this);
        AppUpdater* updater = &m_context.services.updater();
        connect(m_updateButton, &QAbstractButton::clicked, this, [this, updater] {
            // The reminder asks again and offers what it finds in the program's dialog.
            fireAndForget(UpdateDialog::checkAndOffer(updater, QPointer<QWidget>(window())));
        });
        m_updateNotice = sidebarPadded(m_updateButton, 6, this);
        m_layout->insertWidget(m_updateIndex, m_updateNotice);
        // The new button was made last, so the Tab order is rebuilt to place it where it stands.
        orderTabStops();
        if (isVisible()) {
            // Places the new notice now; the slide reads its position and height straight away.
            m_layout->activate();
            sidebarSlideNotice(m_updateNotice, true, token);
        }
    }
}

void SidebarView::setDropTargeted(bool targeted) {
    // The highlight is told only of real changes.
    if (m_dropTargeted != targeted) {
        m_dropTargeted = targeted;
        m_dropHighlight->setShown(targeted);
    }
}

void SidebarView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is welcomed for carrying any URL; whether one of them is an app link is settled on
    // the drop.
    if (event->mimeData()->hasUrls() && acceptAsCopy(*event)) {
        setDropTargeted(true);
    }
}

void SidebarView::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void SidebarView::dropEvent(QDropEvent* event) {
    setDropTargeted(false);
    // Without a usable link the acceptance is withdrawn, so the source learns that nothing was
    // taken.
    if (acceptAsCopy(*event) && !acceptDroppedLinks(event->mimeData()->urls())) {
        event->ignore();
    }
}

// Returns false and leaves the window untouched when no app link is among the URLs.
bool SidebarView::acceptDroppedLinks(const QList<QUrl>& urls) {
    const auto link = SwitcherRules::droppedAppLink(urls);
    if (!link) {
        return false;
    }
    // The link is stored before addApp() is called, so it is already in the model when adding
    // begins.
    m_context.window.setPendingLink(link->toString(QUrl::FullyEncoded));
    m_context.window.addApp(AddAppSource::Link);
    return true;
}

void SidebarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The column sits on its own well, set apart from the page beside it.
    painter.fillRect(rect(), Palette::well().resolve(palette()));
    painter.setRenderHint(QPainter::Antialiasing);
    // Child widgets paint above their parent, so the moving pill lies under the icons and titles.
    if (m_pillMotion->state() == QAbstractAnimation::Running) {
        const double t = m_pillMotion->currentValue().toDouble();
        // Position and size are interpolated together. From a row at y 100 to one at y 168, t =
        // 0.5 puts the pill at 134. The value is not clamped, so an overshoot carries it slightly
        // past the target.
        const QRectF pill(m_pillFrom.topLeft() + (m_pillTo.topLeft() - m_pillFrom.topLeft()) * t,
                          m_pillFrom.size() + (m_pillTo.size() - m_pillFrom.size()) * t);
        QPainterPath path;
        // The same corner radius as the row's own pill, so the hand-over at the end does not show.
        path.addRoundedRect(pill, 8, 8);
        painter.fillPath(path, Palette::accentWash().resolve(palette()));
    }
}

} // namespace vantora
