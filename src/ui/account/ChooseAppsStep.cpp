/*
 * Shows the account's apps as rows to tick, and imports the ticked ones one after another. The
 * session holds the list, m_picks the ticks and m_importing the name of the app being read; the
 * widgets only mirror these. Each change to them is followed by rebuildRows(), which makes rows if
 * the list differs, updates them and ends in refresh() for everything around the list. Loading and
 * importing are coroutines that can outlive the step, so they check a QPointer before touching it
 * again after a wait.
 */
#include "ui/account/ChooseAppsStep.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/kit/SymbolGlyph.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "model/LocaleTable.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "reports/ASCSession.h"
#include "ui/account/ClickThrough.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/StepHeading.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/WideButton.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/WellFrame.h"

namespace vantora {

namespace {

// One app of the list: the whole row toggles it.
class ChooseAppsRow : public QAbstractButton {
public:
    ChooseAppsRow(const ASCApp& app, ArtworkSource& artwork, QWidget* parent)
        : QAbstractButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(app.name);
        auto* layout = new QHBoxLayout(this);
        // The left margin is room for the tick that paintEvent() draws: it starts at 12 and is 18
        // wide, so it ends at 30 and leaves 12 before the icon.
        layout->setContentsMargins(42, 7, 12, 7);
        layout->setSpacing(12);
        layout->addWidget(m_art = new ArtworkView(artwork, 32, this));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto* name = new KitLabel(app.name, TextStyle::body, Palette::textPrimary(), this);
        name->setPixelFont(13, QFont::Medium);
        texts->addWidget(name);
        texts->addWidget(
            new KitLabel(app.bundleId, TextStyle::footnote, Palette::textSecondary(), this));
        layout->addLayout(texts, 1);
        passClicksToCard(this);
    }

    // Shows the icon at the address, fetching it only when the address is new.
    void setIcon(const std::optional<QString>& address) {
        // The flag lets the first call through even when there is no address, since an empty
        // optional equals the starting value and the view would otherwise never be told.
        if (!m_iconSet || address != m_icon) {
            m_iconSet = true;
            m_icon = address;
            m_art->setAddress(address);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = KitPaint::isDark(this);
        // Centred by height: in a row 50 high the tick starts 16 from the top.
        const QRectF tick(12, (height() - 18) / 2.0, 18, 18);
        SymbolProvider::paint(painter, tick,
                              isChecked() ? QStringLiteral("checkmark.circle.fill")
                                          : QStringLiteral("circle"),
                              isChecked() ? hueSolid(Hue::accent).resolve(dark)
                                          : Palette::track().resolve(dark));
    }

private:
    ArtworkView* m_art = nullptr;
    std::optional<QString> m_icon;
    bool m_iconSet = false;
};

} // namespace

ChooseAppsStep::ChooseAppsStep(ASCSession& asc, AnalysisSession& analysis, ArtworkSource& artwork,
                               QWidget* parent)
    : QWidget(parent)
    , m_asc(asc)
    , m_analysis(analysis)
    , m_artwork(artwork)
    , m_listArea(new WellFrame(12, Palette::well(), Palette::separator(), this))
    , m_rows(nullptr)
    , m_empty(new KitLabel(QString(), TextStyle::body, Palette::textSecondary(), this))
    , m_retry(new LinkButton(QStringLiteral("Try Again"), hueColor(Hue::accent), this, 12))
    , m_select(new LinkButton(QStringLiteral("Select All"), hueColor(Hue::accent), this, 12))
    , m_byLink(new LinkButton(QStringLiteral("Add one by link instead"), hueColor(Hue::accent),
                              this, 12))
    , m_reading(new KitLabel(QString(), TextStyle::caption, Palette::textSecondary(), this))
    , m_errorLine(new ErrorLine(this))
    , m_track(new WideButton(QStringLiteral("Track Apps"), WideButton::Kind::prominent, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 14, 40, 0);
    layout->setSpacing(0);
    layout->addWidget(new StepHeading(QStringLiteral("Choose the apps to track"),
                                      QStringLiteral("Vantora reads each one's live listing in "
                                                     "every language. Add more any time with Add "
                                                     "App."),
                                      this),
                      0, Qt::AlignHCenter);
    layout->addSpacing(18);

    m_listArea->setFixedSize(520, 300);
    auto* areaLayout = new QVBoxLayout(m_listArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_listArea);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The well behind shows through the list.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    auto* rowsHost = new QWidget(scroll);
    rowsHost->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setSpacing(0);
    // This stretch stays the last item for good. It keeps a short list at the top, and makeRows()
    // counts on it when it clears and inserts.
    m_rows->addStretch();
    scroll->setWidget(rowsHost);
    areaLayout->addWidget(scroll);
    auto* emptyHost = new QWidget(m_listArea);
    auto* emptyBox = new QVBoxLayout(emptyHost);
    emptyBox->setContentsMargins(20, 20, 20, 20);
    emptyBox->setSpacing(6);
    m_empty->setAlignment(Qt::AlignHCenter);
    m_empty->setWordWrap(true);
    emptyBox->addStretch();
    auto* emptyLine = new QHBoxLayout();
    emptyLine->setSpacing(8);
    emptyLine->addStretch();
    m_loadingSpinner = new MiniSpinner(14, emptyHost);
    emptyLine->addWidget(m_loadingSpinner);
    m_empty->setMaximumWidth(480);
    emptyLine->addWidget(m_empty);
    emptyLine->addStretch();
    emptyBox->addLayout(emptyLine);
    emptyBox->addWidget(m_retry, 0, Qt::AlignHCenter);
    emptyBox->addStretch();
    areaLayout->addWidget(emptyHost);
    m_emptyState = emptyHost;
    m_scroll = scroll;
    layout->addWidget(m_listArea, 0, Qt::AlignHCenter);

    auto* controls = new QHBoxLayout();
    controls->setContentsMargins(0, 8, 0, 0);
    controls->addWidget(m_select);
    controls->addStretch();
    controls->addWidget(m_byLink);
    auto* controlsHost = new QWidget(this);
    controlsHost->setFixedWidth(520);
    controlsHost->setLayout(controls);
    layout->addWidget(controlsHost, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addStretch();
    m_readingLine = new QWidget(this);
    auto* readingRow = new QHBoxLayout(m_readingLine);
    readingRow->setContentsMargins(0, 0, 0, 0);
    readingRow->setSpacing(8);
    readingRow->addWidget(new MiniSpinner(14, m_readingLine));
    m_reading->setParent(m_readingLine);
    readingRow->addWidget(m_reading);
    layout->addWidget(m_readingLine, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(m_errorLine);
    layout->addSpacing(10);
    m_track->setFixedWidth(260);
    m_track->bindReturn(this);
    layout->addWidget(m_track, 0, Qt::AlignHCenter);
    layout->addSpacing(26);

    m_select->setObjectName(QStringLiteral("selectApps"));
    m_track->setObjectName(QStringLiteral("trackApps"));
    connect(m_select, &QAbstractButton::clicked, this, &ChooseAppsStep::selectAllOrNone);
    connect(m_byLink, &QAbstractButton::clicked, this, &ChooseAppsStep::addByLinkRequested);
    connect(m_retry, &QAbstractButton::clicked, this, [this] { fireAndForget(m_asc.loadApps()); });
    connect(m_track, &QAbstractButton::clicked, this, [this] { fireAndForget(track()); });
    // A change of the session may bring new apps, so their icons are asked for too. The store's
    // own change below only redraws; asking again from there could answer each result with another
    // request.
    connect(&m_asc, &ASCSession::changed, this, [this] {
        rebuildRows();
        requestIcons();
    });
    connect(&m_analysis.appInfo(), &AppInfoStore::changed, this, &ChooseAppsStep::rebuildRows);
    // Draws what the session holds now, before the load starts. The signals are connected by then,
    // so changes made by the load reach the rows.
    rebuildRows();
    fireAndForget(loadOnAppearance());
}

QString ChooseAppsStep::errorText() const {
    return m_error.value_or(QString());
}

void ChooseAppsStep::toggle(const QString& id) {
    // The list must not change under a running import, which works through the picks it took at
    // its start.
    if (m_importing) {
        return;
    }
    m_picks.toggle(id);
    // The click has already flipped the row's own check mark; this sets it from m_picks, which has
    // the last word.
    rebuildRows();
}

void ChooseAppsStep::selectAllOrNone() {
    if (m_importing) {
        return;
    }
    m_picks.selectAllOrNone(m_asc.apps());
    rebuildRows();
}

QCoro::Task<void> ChooseAppsStep::loadOnAppearance() {
    // The step may be deleted while the load is awaited, so no member is touched afterwards until
    // this pointer has been checked.
    const QPointer<ChooseAppsStep> self(this);
    if (m_asc.apps().isEmpty()) {
        co_await m_asc.loadApps();
    }
    if (self) {
        // When the apps were there already, no load ran to signal a change, so the icons are asked
        // for here.
        requestIcons();
    }
}

void ChooseAppsStep::requestIcons() {
    // Apps are grouped by the storefront of their primary locale, for one request per storefront:
    // three apps of which two share a storefront make two requests.
    QMap<QString, QStringList> byStorefront;
    for (const ASCApp& app : m_asc.apps()) {
        byStorefront[storefrontCodeForLocale(app.primaryLocale)].append(app.id);
    }
    for (auto it = byStorefront.cbegin(); it != byStorefront.cend(); ++it) {
        m_analysis.appInfo().request(it.value(), it.key());
    }
}

void ChooseAppsStep::rebuildRows() {
    const QList<ASCApp>& apps = m_asc.apps();
    QList<QString> ids;
    for (const ASCApp& app : apps) {
        ids.append(app.id);
    }
    // The rows are made anew only when the account's apps change; a tick, an icon or an import
    // updates them in place, so the row the user is on keeps the focus and the list its scroll.
    if (ids != m_rowIds || m_appRows.size() != apps.size()) {
        makeRows();
        m_rowIds = ids;
    }
    const auto& infos = m_analysis.appInfo().infos();
    for (qsizetype index = 0; index < apps.size(); ++index) {
        const ASCApp& app = apps[index];
        QAbstractButton* row = m_appRows[index];
        row->setChecked(m_picks.contains(app.id));
        row->setEnabled(!m_importing);
        const auto info = infos.constFind(app.id);
        // The cast holds because makeRows() puts nothing but ChooseAppsRow into m_appRows. An app
        // the store knows nothing about yet gets no address.
        static_cast<ChooseAppsRow*>(row)->setIcon(info != infos.cend() ? info->artworkURL
                                                                       : std::nullopt);
    }
    refresh();
}

void ChooseAppsStep::makeRows() {
    // Takes items from the front until only the closing stretch is left.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        // A row's own click may reach here, so rows go once that click has returned.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // The item is only the layout's handle, no longer owned by the layout once taken; the
        // widget goes separately.
        delete item;
    }
    m_appRows.clear();
    auto* host = m_rows->parentWidget();
    for (const ASCApp& app : m_asc.apps()) {
        // A line goes before every row but the first, so three apps get two lines.
        if (!m_appRows.isEmpty()) {
            auto* rule = new Hairline(Qt::Horizontal, host);
            auto* ruleRow = new QHBoxLayout();
            ruleRow->setContentsMargins(76, 0, 0, 0);
            ruleRow->addWidget(rule);
            auto* ruleHost = new QWidget(host);
            ruleHost->setLayout(ruleRow);
            // The place before the last item is just above the stretch: with the stretch alone the
            // index is 0, then 1, and so on, which keeps the list's order.
            m_rows->insertWidget(m_rows->count() - 1, ruleHost);
        }
        auto* row = new ChooseAppsRow(app, m_artwork, host);
        // The click handler keeps its own copy of the id, since the session's list may be replaced
        // while the row lives.
        const QString id = app.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_appRows.append(row);
    }
}

void ChooseAppsStep::refresh() {
    const QList<ASCApp>& apps = m_asc.apps();
    // Loading shows only while there is nothing to list; a reload leaves the present rows in view.
    const bool loading = m_asc.isLoadingApps() && apps.isEmpty();
    if (loading) {
        // Loading comes before an error, so a retry replaces the old message while it runs. The
        // text is set even when apps are listed, but then its host is hidden.
        m_empty->setText(QStringLiteral("Loading your apps…"));
    } else if (m_asc.appsError()) {
        m_empty->setText(*m_asc.appsError());
    } else {
        m_empty->setText(QStringLiteral("This App Store Connect account has no apps yet."));
    }
    m_emptyState->setVisible(apps.isEmpty());
    m_scroll->setVisible(!apps.isEmpty());
    m_retry->setVisible(apps.isEmpty() && !loading && m_asc.appsError().has_value());
    m_select->setVisible(!apps.isEmpty());
    m_select->setText(m_picks.selectTitle(apps));
    // m_importing is both the busy flag and the name shown: holding any name means an import is
    // running.
    const bool busy = m_importing.has_value();
    m_select->setEnabled(!busy);
    m_byLink->setEnabled(!busy);
    m_reading->setText(m_importing ? QStringLiteral("Reading %1…").arg(*m_importing) : QString());
    m_readingLine->setVisible(busy);
    m_loadingSpinner->setVisible(loading);
    m_errorLine->setText(m_error);
    m_track->setText(m_picks.trackTitle(apps));
    m_track->setEnabled(!busy && m_picks.canTrack(apps));
    m_track->setBusy(busy);
}

// Imports the picked apps in list order, one at a time, and reports them together once all are in.
// If the step goes away midway, the remaining imports still run, but nothing is shown or emitted.
// A failure ends the run at that app.
QCoro::Task<void> ChooseAppsStep::track() {
    // A copy, so the loop is not disturbed when the session's list changes during a wait.
    const QList<ASCApp> picked = m_picks.pickedIn(m_asc.apps());
    // Nothing listed is ticked: there is nothing to read and nothing to finish.
    if (m_importing || picked.isEmpty()) {
        co_return;
    }
    const QPointer<ChooseAppsStep> self(this);
    // Taken out of the step before the first wait, because the loop goes on using them after the
    // step may be gone. The session and the client themselves must outlive the run.
    ASCSession& asc = m_asc;
    AppStoreClient* lookup = &m_analysis.lookupClient();
    m_error.reset();
    QList<std::shared_ptr<TrackedApp>> imported;
    QStringList importedIds;
    for (const ASCApp& app : picked) {
        if (self) {
            m_importing = app.name;
            rebuildRows();
        }
        // Both handlers leave only a message here, so one path below deals with a failure of
        // either kind.
        std::optional<QString> failure;
        try {
            // Called inside the try, so an error thrown on starting the import is caught as well
            // as one from the wait.
            auto importing = asc.importApp(app, lookup);
            std::shared_ptr<TrackedApp> trackedApp = co_await std::move(importing);
            imported.append(trackedApp);
            importedIds.append(app.id);
        } catch (const Error& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure) {
            if (self) {
                m_importing.reset();
                m_error = QStringLiteral("Couldn't read %1: %2").arg(app.name, *failure);
                // Apps already read lose their tick, so another press starts at the one that
                // failed: with A, B and C picked and B failing, A is unticked while B and C stay.
                for (const QString& id : importedIds) {
                    m_picks.remove(id);
                }
                rebuildRows();
            }
            co_return;
        }
    }
    if (!self) {
        co_return;
    }
    // The busy state is cleared before the signal, and the signal comes last, so a listener may
    // replace this step without any of its members being used afterwards.
    m_importing.reset();
    rebuildRows();
    emit appsTracked(imported);
}

} // namespace vantora
