/*
 * Offers the apps of a connected App Store Connect account to pick from, or a prompt to connect
 * when there is no connection. Both views are built once in the constructor and refresh shows one
 * of them. The request, the session and the store of app details all report changes to refresh,
 * which reads everything again, so a click on a row only changes the request and the tick follows
 * from there. The list and icons are fetched only while the path is visible: showEvent, refresh
 * and rebuildRows each cover one way of getting there.
 */
#include "ui/apppage/AddAppConnectPath.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "appstore/AppInfoStore.h"
#include "platform/Async.h"
#include "reports/ASCSession.h"
#include "ui/apppage/AddAppConnectRow.h"
#include "ui/apppage/AddAppRequest.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/apppage/ToolbarAction.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/WellFrame.h"
#include "ui/kit/WidgetDiscard.h"

namespace vantora {

namespace {

QWidget* connectPathBadge(const QString& symbol, int size, int box, QWidget* parent) {
    // A radius of half the side turns the square into a circle: a box of 36 gets a radius of 18.
    auto* badge = new WellFrame(box / 2.0, hueWash(Hue::accent), Palette::clear(), parent);
    badge->setFixedSize(box, box);
    badge->setObjectName(QStringLiteral("badge"));
    // The badge only decorates the sentence beside it, which says it all.
    hideFromAccessibility(*badge);
    auto* layout = new QVBoxLayout(badge);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SymbolGlyph(symbol, size, hueSolid(Hue::accent), badge), 0,
                      Qt::AlignCenter);
    return badge;
}

} // namespace

AddAppConnectPath::AddAppConnectPath(AddAppRequest& request, ASCSession& asc, AppInfoStore& infos,
                                     ArtworkSource& artwork, QWidget* parent)
    : QWidget(parent)
    , m_request(request)
    , m_asc(asc)
    , m_infos(infos)
    , m_artwork(artwork) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The prompt shown without a connection.
    m_prompt = new WellFrame(12, Palette::well(), Palette::stroke(), this);
    auto* promptRow = new QHBoxLayout(m_prompt);
    promptRow->setContentsMargins(16, 16, 16, 16);
    promptRow->setSpacing(14);
    promptRow->addWidget(connectPathBadge(QStringLiteral("powerplug"), 15, 36, m_prompt), 0,
                         Qt::AlignTop);
    auto* promptText = new QVBoxLayout;
    promptText->setSpacing(10);
    auto* benefit = new KitLabel(
        QStringLiteral("Connect your App Store Connect account and Vantora reads each app's live "
                       "title, subtitle and keyword field for every language, so there is "
                       "nothing to type."),
        TextStyle::body, Palette::textPrimary(), m_prompt);
    benefit->setWordWrap(true);
    promptText->addWidget(benefit);
    auto* privacyRow = new QHBoxLayout;
    privacyRow->setSpacing(6);
    // Where the symbol cannot be drawn, no glyph is added and the sentence starts at the row's
    // left edge instead of after a gap.
    if (canDrawSymbol(QStringLiteral("lock"))) {
        privacyRow->addWidget(new SymbolGlyph(QStringLiteral("lock"), 10, hueSolid(Hue::neutral),
                                              m_prompt),
                              0, Qt::AlignTop);
    }
    auto* privacy = new KitLabel(
        QStringLiteral("Your key stays on this computer, in the system keyring. Vantora signs short-lived "
                       "tokens itself and talks to Apple directly. Your listings and performance "
                       "data are never uploaded."),
        TextStyle::caption, Palette::textSecondary(), m_prompt);
    privacy->setWordWrap(true);
    privacyRow->addWidget(privacy, 1);
    promptText->addLayout(privacyRow);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 2, 0, 0);
    actions->setSpacing(14);
    m_connect = new PillButton(QStringLiteral("Connect in Settings"),
                               PillButton::Kind::prominent, m_prompt);
    setButtonSymbol(m_connect, QStringLiteral("gearshape"));
    m_connect->setObjectName(QStringLiteral("connectButton"));
    m_connect->setCompact(true);
    connect(m_connect, &QAbstractButton::clicked, this, &AddAppConnectPath::openSettingsRequested);
    actions->addWidget(m_connect);
    auto* instead = new LinkButton(QStringLiteral("Use an App Store link instead"), m_prompt, 12,
                                   QFont::Medium);
    // Only the request's source is changed here; this widget does not swap itself for the other
    // path.
    connect(instead, &QAbstractButton::clicked, this,
            [this] { m_request.setSource(AddAppSource::Link); });
    instead->setObjectName(QStringLiteral("linkInstead"));
    actions->addWidget(instead);
    actions->addStretch(1);
    promptText->addLayout(actions);
    promptRow->addLayout(promptText, 1);
    column->addWidget(m_prompt);

    // The list shown with a connection.
    m_list = new QWidget(this);
    auto* listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    auto* well = new WellFrame(10, Palette::well(), Palette::stroke(), m_list);
    // The fixed height keeps the layout still while the content goes from the loading line to a
    // long list, which scrolls inside.
    well->setFixedHeight(260);
    auto* wellLayout = new QVBoxLayout(well);
    wellLayout->setContentsMargins(1, 1, 1, 1);
    auto* scroll = new QScrollArea(well);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setAccessibleName(QStringLiteral("Your App Store Connect apps"));
    scroll->viewport()->setAutoFillBackground(false);
    // Up and Down would otherwise scroll the area; eventFilter takes them to move the pick.
    scroll->installEventFilter(this);
    m_scroll = scroll;
    m_scroll->setObjectName(QStringLiteral("listArea"));
    // Created without a parent because the scroll area takes ownership in setWidget below.
    m_rowsHost = new QWidget;
    m_rowsHost->setAutoFillBackground(false);
    auto* rowsColumn = new QVBoxLayout(m_rowsHost);
    rowsColumn->setContentsMargins(4, 4, 4, 4);
    rowsColumn->setSpacing(2);
    m_loading = new QWidget(m_rowsHost);
    m_loading->setObjectName(QStringLiteral("loading"));
    m_loading->setMinimumHeight(200);
    auto* loadingRow = new QHBoxLayout(m_loading);
    loadingRow->setSpacing(8);
    loadingRow->addStretch(1);
    loadingRow->addWidget(new MiniSpinner(14, m_loading));
    loadingRow->addWidget(new KitLabel(QStringLiteral("Loading your apps…"), TextStyle::body,
                                       Palette::textSecondary(), m_loading));
    loadingRow->addStretch(1);
    // The order in this column is relied on later: the loading line stays at index 0, a load error
    // goes in at 1, the rows follow, and the stretch stays last.
    rowsColumn->addWidget(m_loading);
    rowsColumn->addStretch(1);
    scroll->setWidget(m_rowsHost);
    wellLayout->addWidget(scroll);
    listColumn->addWidget(well);
    m_importErrorHost = new QWidget(m_list);
    auto* errorLayout = new QVBoxLayout(m_importErrorHost);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(m_importErrorHost);
    column->addWidget(m_list);

    connect(&m_request, &Observable::changed, this, &AddAppConnectPath::refresh);
    connect(&m_asc, &Observable::changed, this, &AddAppConnectPath::refresh);
    connect(&m_infos, &Observable::changed, this, &AddAppConnectPath::refresh);
    // Sets the first state without loading anything while the widget is still hidden; showEvent
    // starts the loading.
    refresh();
}

QString AddAppConnectPath::loadError() const {
    // The error line is kept after it was last needed and only hidden, so its text counts only
    // while it is not hidden.
    return m_loadError != nullptr && !m_loadError->isHidden() ? m_loadError->text() : QString();
}

void AddAppConnectPath::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_asc.isConnected()) {
        loadAccountApps();
    }
}

void AddAppConnectPath::loadAccountApps() {
    // Apps already held are not loaded again. With an empty list the icon request below has no ids
    // and does nothing; once the apps arrive, rebuildRows asks for the icons.
    if (m_asc.apps().isEmpty()) {
        fireAndForget(m_asc.loadApps());
    }
    requestIcons();
}

void AddAppConnectPath::requestIcons() {
    QStringList ids;
    for (const ASCApp& app : m_asc.apps()) {
        ids.append(app.id);
    }
    if (!ids.isEmpty()) {
        // The icons are always the United States listing's: every app has one there or none.
        m_infos.request(ids, QStringLiteral("us"));
    }
}

// Runs on each change of the three sources, so it has to be cheap to repeat: rows and the load
// error are replaced only when their content differs, while visibility and row states are simply
// set again.
void AddAppConnectPath::refresh() {
    const bool connected = m_asc.isConnected();
    m_prompt->setVisible(!connected);
    m_list->setVisible(connected);
    // Catches a connection made while this path is on screen, when no show event would follow. If
    // it is hidden, showEvent does the loading later.
    if (connected && !m_wasConnected && isVisible()) {
        loadAccountApps();
    }
    // Recorded before the early return, so that a disconnection is noted too and connecting again
    // counts as a new connection.
    m_wasConnected = connected;
    if (!connected) {
        return;
    }
    // Must come before the loop over the rows, which has to work on the rows of the current list.
    rebuildRows();
    const bool empty = m_asc.apps().isEmpty();
    m_loading->setVisible(empty && m_asc.isLoadingApps());
    // An error counts as a failure only with nothing to show and no load under way: while a retry
    // is loading, the spinner takes its place, and a list already held stays without an error.
    const bool failed = empty && !m_asc.isLoadingApps() && m_asc.appsError().has_value();
    // A new line is made only for the first error or a different text; the same error coming back
    // reuses the hidden line.
    if (failed && (m_loadError == nullptr || m_loadError->text() != *m_asc.appsError())) {
        discardWidget(m_loadError);
        m_loadError = new StatusLine(*m_asc.appsError(), QStringLiteral("xmark.circle"),
                                     hueSolid(Hue::danger), m_rowsHost);
        m_loadError->setContentsMargins(12, 12, 12, 12);
        // Index 1 is right below the loading line and above any rows.
        static_cast<QVBoxLayout*>(m_rowsHost->layout())->insertWidget(1, m_loadError);
    }
    if (m_loadError != nullptr) {
        m_loadError->setVisible(failed);
    }
    // Pick, tracked state and artwork are updated on the existing rows, so moving the pick or
    // receiving an icon creates no widgets.
    for (AddAppConnectRow* row : m_rows) {
        row->setPicked(m_request.pickedASC() == row->appId());
        row->setTracked(m_request.isTracked(row->appId()));
        const auto info = m_infos.infos().constFind(row->appId());
        // An app without an entry in the store yet gets no artwork; the store's change signal
        // brings it back here once there is one.
        row->setArtwork(info != m_infos.infos().constEnd() ? info->artworkURL : std::nullopt);
    }
    auto* errorLayout = m_importErrorHost->layout();
    // The old message goes first, so repeated refreshes never stack several lines, and the host is
    // hidden when there is none to leave no gap.
    clearLayout(errorLayout);
    if (m_request.importError()) {
        errorLayout->addWidget(new StatusLine(*m_request.importError(),
                                              QStringLiteral("xmark.circle"),
                                              hueSolid(Hue::danger), m_importErrorHost));
    }
    m_importErrorHost->setVisible(m_request.importError().has_value());
}

void AddAppConnectPath::rebuildRows() {
    QStringList ids;
    for (const ASCApp& app : m_asc.apps()) {
        ids.append(app.id);
    }
    // The rows are replaced only when the ids or their order change. Most refreshes end here,
    // which also spares the row whose own pick signal may have led to this call.
    if (ids == m_shownIds) {
        return;
    }
    m_shownIds = ids;
    qDeleteAll(m_rows);
    m_rows.clear();
    auto* layout = static_cast<QVBoxLayout*>(m_rowsHost->layout());
    // Deleted rows leave the layout at once, so the count is right here and the last index is that
    // of the stretch. With only the loading line and the stretch, at is 1: two apps go in at 1 and
    // 2, and the stretch moves to 3.
    int at = layout->count() - 1;
    for (const ASCApp& app : m_asc.apps()) {
        auto* row = new AddAppConnectRow(app, m_artwork, m_rowsHost);
        connect(row, &AddAppConnectRow::pick, this,
                [this](const QString& id) { m_request.setPickedASC(id); });
        layout->insertWidget(at++, row);
        m_rows.append(row);
    }
    // A list that arrives while hidden gets its icons from showEvent instead.
    if (isVisible()) {
        requestIcons();
    }
}

bool AddAppConnectPath::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            m_request.movePick(key->key() == Qt::Key_Down ? 1 : -1);
            // Returning true keeps the key from the scroll area, which would scroll as well. All
            // other keys and events go on to the normal handling.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantora
