/*
 * Builds the Plan page's publishing card and keeps its buttons, status dot and last-write line in
 * step with the MCP host, the App Store Connect session, the publish log and the app. Any of those
 * sources changing runs refresh(), which reads them all again. The page may push its current
 * change in through setPlanChange(); otherwise planChange() works one out from the run. Pressing
 * publish writes nothing here: it puts a review request into the publish center, or opens the
 * settings when no account is connected.
 */
#include "ui/publish/PublishCard.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "assistant/MCPHost.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "reports/ASCSession.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/domain/MCPStatusDotView.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/publish/AIDraftsSection.h"
#include "ui/publish/PublishLook.h"
#include "publish/PlanLocale.h"
#include "ui/publish/ReviewPlans.h"
#include "ui/domain/ReviewTexts.h"
#include "app/SettingsRouter.h"
#include "app/ScreenParts.h"
#include "ui/kit/PlainText.h"

namespace vantora {

PublishCard::PublishCard(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                         std::shared_ptr<TrackedApp> app, QWidget* parent)
    : CardFrame(20, parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    auto* heading = new HeadingLabel(QStringLiteral("Publish"), TextStyle::headline, this);
    header->addWidget(heading);
    header->addWidget(new InfoButton(
        QStringLiteral("Writes the plan's keyword field, and the subtitle or title if you change "
                       "them, to the version you are preparing in App Store Connect. You review a "
                       "diff per locale first. Vantora never changes the live version and never "
                       "submits for review."),
        QStringLiteral("Publish"), this));
    header->addStretch(1);
    header->addSpacing(12);

    m_dot = new MCPStatusDotView(false, this);
    header->addWidget(m_dot);
    m_mcp = new PillButton(QString(), PillButton::Kind::secondary, this);
    m_mcp->setCompact(true);
    connect(m_mcp, &QAbstractButton::clicked, this, &PublishCard::mcpPressed);
    header->addWidget(m_mcp);

    m_export = new PillButton(QStringLiteral("Export"), PillButton::Kind::secondary, this);
    m_export->setSymbol(QStringLiteral("square.and.arrow.down"));
    m_export->setCompact(true);
    m_exportMenu = new QMenu(m_export);
    // The keyword export is switched on through the window model, while the Plan export is a
    // signal carrying this card's app and run.
    m_exportMenu->addAction(QStringLiteral("Keywords as CSV\u2026"), this,
                            [this] { m_context.window.setShowExporter(true); });
    m_exportMenu->addAction(QStringLiteral("Plan as JSON\u2026"), this,
                            [this] { emit planExportRequested(m_app, m_run); });
    connect(m_export, &QAbstractButton::clicked, this, [this] {
        // The point (0, height) is the button's lower left corner, so the menu opens just beneath
        // it. popup() returns at once, unlike exec().
        m_exportMenu->popup(m_export->mapToGlobal(QPoint(0, m_export->height())));
    });
    header->addWidget(m_export);

    m_publish = new PillButton(QString(), PillButton::Kind::prominent, this);
    m_publish->setCompact(true);
    connect(m_publish, &QAbstractButton::clicked, this, [this] {
        // The connection is asked at the time of the click, so one button serves both purposes
        // without being reconnected.
        if (m_context.services.asc().isConnected()) {
            reviewAndPublish();
        } else {
            openSettings(SettingsTab::appStoreConnect);
        }
    });
    header->addWidget(m_publish);
    column->addLayout(header);

    m_lastWriteBox = new QWidget(this);
    auto* lastWrite = new QVBoxLayout(m_lastWriteBox);
    lastWrite->setContentsMargins(0, 0, 0, 0);
    // Shown once there is a last write to tell; empty, it would leave a band under the title.
    m_lastWriteBox->hide();
    column->addWidget(m_lastWriteBox);

    // The section gets a callback, so it can ask for the card's change at any time, including
    // before the page has set one.
    m_drafts = new AIDraftsSection(m_context, m_app, [this] { return planChange(); }, this);
    column->addWidget(m_drafts);

    // The static_cast below is valid only for objects that derive from Observable. A source added
    // to this list must do so too, or the cast is undefined behavior.
    for (QObject* source : std::initializer_list<QObject*>{
             &m_context.services.mcpHost(), &m_context.services.asc(),
             &m_context.services.publishLog(), m_app.get()}) {
        connect(static_cast<Observable*>(source), &Observable::changed, this, &PublishCard::refresh);
    }
    // The MCP and publish buttons were created without text; this first pass gives them their
    // labels and state.
    refresh();
}

void PublishCard::setPlanChange(const LocaleChange& change, const QStringList& subtitleIdeas) {
    // Stored before the comparison, so new ideas are kept even when the change itself is the same
    // as before.
    m_subtitleIdeas = subtitleIdeas;
    // An unset optional equals no value, so the first call always gets past this check and reaches
    // the drafts section.
    if (m_planChange == change) {
        return;
    }
    m_planChange = change;
    m_drafts->setPlanChange(change);
}

// Takes the page's change if it was set, then the one worked out from the run, and finally an
// empty change that names the locale but sets no field. Callers therefore always get a change with
// a locale to work with.
LocaleChange PublishCard::planChange() const {
    if (m_planChange) {
        return *m_planChange;
    }
    if (const std::optional<LocaleChange> change =
            ReviewPlans::planChange(m_context.services, *m_app, *m_run)) {
        return *change;
    }
    LocaleChange none;
    none.locale = planLocale(*m_app, m_run->storefront());
    none.planLocale = none.locale;
    return none;
}

// Lines replaced by refreshLastWrite() are hidden at once but deleted later, so findChildren() can
// still return them; the first line not hidden is the current one. isHidden() tells this even
// while the card itself is not on screen, where isVisible() would be false for every line.
QString PublishCard::lastWriteText() const {
    const QList<StatusLine*> lines = m_lastWriteBox->findChildren<StatusLine*>();
    for (StatusLine* line : lines) {
        if (!line->isHidden()) {
            return line->text();
        }
    }
    return {};
}

void PublishCard::refresh() {
    MCPHost& mcp = m_context.services.mcpHost();
    const bool running = mcp.isRunning();
    const bool connected = !mcp.clients().isEmpty();
    m_dot->setVisible(running);
    m_dot->setConnected(connected);
    // A running host with at least one client reads "MCP Connected", a running host with none "MCP
    // Settings", and a stopped host "Connect MCP".
    m_mcp->setText(running ? (connected ? QStringLiteral("MCP Connected") : QStringLiteral("MCP Settings"))
                           : QStringLiteral("Connect MCP"));
    m_mcp->setSymbol(running ? QString() : QStringLiteral("point.3.connected.trianglepath.dotted"));
    m_mcp->setToolTip(PlainText::toolTip(ReviewTexts::mcpHelp(running, mcp.clients())));
    m_mcp->updateGeometry();

    if (m_context.services.asc().isConnected()) {
        m_publish->setText(QStringLiteral("Review and Publish"));
        m_publish->setSymbol(QStringLiteral("square.and.arrow.up"));
        // A connected account is not enough: the button stays disabled, with a tooltip giving the
        // reason, until this app is found in that account.
        m_publish->setEnabled(m_app->ascConnected());
        m_publish->setToolTip(m_app->ascConnected()
                                  ? QStringLiteral("Review the plan and write it to App Store Connect")
                                  : QStringLiteral(
                                        "This app is not in the connected App Store Connect account"));
    } else {
        m_publish->setText(QStringLiteral("Connect App Store Connect"));
        m_publish->setSymbol(QStringLiteral("key"));
        // Needed because the other branch may have disabled the button; without an account it has
        // to stay clickable to lead to the settings.
        m_publish->setEnabled(true);
        m_publish->setToolTip(QString());
    }
    m_publish->updateGeometry();
    refreshLastWrite();
}

void PublishCard::refreshLastWrite() {
    const QList<PublishLogEntry> entries = m_context.services.publishLog().entries(m_app->appId(), 1);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::optional<ReviewTexts::Line> line =
        entries.isEmpty() ? std::nullopt
                          : std::optional(ReviewTexts::lastWriteLine(entries.first(), now));
    // Text and tone together identify the line, so "Done" with a tone of value 2 gives "Done2" and
    // a change of tone alone still rebuilds it. No entry gives an empty key, which matches the
    // initial one and leaves the box hidden.
    const QString key = line ? line->text + QString::number(int(line->tone)) : QString();
    if (key == m_lastWriteKey) {
        return;
    }
    m_lastWriteKey = key;
    // Old lines go before the new one is added, so the box shows one line at a time.
    PublishLook::clearChildren(m_lastWriteBox);
    m_lastWriteBox->setVisible(line.has_value());
    if (line) {
        m_lastWriteBox->layout()->addWidget(
            new StatusLine(line->text, PublishLook::hue(line->tone), m_lastWriteBox));
    }
}

void PublishCard::reviewAndPublish() {
    // The button is disabled in this case, but the method is public and can be called without it.
    if (!m_app->ascConnected()) {
        return;
    }
    ReviewRequest request;
    // The fresh id lets the review clear its own request on closing without touching a later one.
    request.id = QUuid::createUuid();
    request.appId = m_app->appId();
    request.source = PublishSource::app;
    request.planChange = planChange();
    // The page's own proposals spare the review a build of the whole Plan as it opens.
    if (m_planChange) {
        request.subtitleIdeas = m_subtitleIdeas;
    }
    m_context.services.publishCenter().setReviewRequest(request);
}

void PublishCard::mcpPressed() {
    MCPHost& mcp = m_context.services.mcpHost();
    if (!mcp.isRunning()) {
        // The setting is stored before applySetting() is called, so the new value is in place by
        // then. A host that already runs skips both steps and only the settings open.
        m_context.services.defaults().setBoolean(QString::fromLatin1(MCPHost::enabledKey), true);
        mcp.applySetting();
    }
    openSettings(SettingsTab::integrations);
}

void PublishCard::openSettings(SettingsTab tab) {
    // The tab is chosen on the shared router before the settings are opened, so they can open on
    // the right page.
    SettingsRouter::shared().setTab(tab);
    // m_settings is a QPointer and turns null by itself when the widget is destroyed.
    m_settings = m_context.parts.openSettings(m_context, window(), std::nullopt);
}

} // namespace vantora
