/*
 * Lays out the settings for the MCP server: its switch and status, the set-up texts, the
 * publishing switch and the publish history. The stored defaults hold both switches; the server's
 * live state comes from the host. A change of the server switch is saved, applied to the host and
 * then shown by refresh(), which also runs when the host reports a change. The history has its own
 * path, rebuilt by refreshHistory() whenever the log changes.
 */
#include "ui/settings/IntegrationsPage.h"

#include <utility>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "assistant/MCPHost.h"
#include "platform/UserDefaults.h"
#include "publish/PublishLogStore.h"
#include "ui/domain/MCPStatusDotView.h"
#include "ui/kit/AnywhereWrapLabel.h"
#include "ui/kit/FormSection.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ScrollingColumn.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/WellFrame.h"
#include "ui/kit/CopyButton.h"
#include "ui/settings/IntegrationSnippets.h"
#include "ui/settings/PublishHistoryRow.h"
#include "ui/settings/SnippetView.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/LayoutClearing.h"

namespace vantora {

namespace {

// Both switches are saved under these names, and a missing key reads as off. Renaming one would
// therefore turn the switch off for everyone who had it on.
const QString integrationsServerKey = QStringLiteral("mcp.enabled");
const QString integrationsPublishKey = QStringLiteral("publish.allowMCP");

KitLabel* integrationsNote(const QString& text, QWidget* parent) {
    auto* note = new KitLabel(text, TextStyle::footnote, hueColor(Hue::neutral), parent);
    note->setWordWrap(true);
    return note;
}

// Builds one titled set-up with its copy button, note and framed text. The button and the visible
// text take the same snippet, so what is copied matches what is shown. Everything hangs under
// host, which belongs to the given parent and is deleted with it.
QWidget* integrationsSetupBlock(const IntegrationSnippets::Block& block, QWidget* parent) {
    auto* host = new QWidget(parent);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout();
    auto* title = new KitLabel(block.title, TextStyle::body, Palette::textPrimary(), host);
    title->setPixelFont(13, QFont::Medium);
    header->addWidget(title);
    header->addStretch();
    // The block's title may hold any character; the tooltip shows it as written.
    auto* copy = new CopyButton(
        block.snippet, QStringLiteral("Copy"), false, false,
        PlainText::toolTip(QStringLiteral("Copy the ") + block.title + QStringLiteral(" setup")),
        host);
    copy->setCompact(true);
    header->addWidget(copy);
    layout->addLayout(header);
    layout->addWidget(integrationsNote(block.note, host));
    auto* well = new WellFrame(8, Palette::well(), Palette::separator(), host);
    auto* wellLayout = new QVBoxLayout(well);
    wellLayout->setContentsMargins(8, 8, 8, 8);
    wellLayout->addWidget(new SnippetView(block.snippet, well));
    layout->addWidget(well);
    return host;
}

} // namespace

// The host, the defaults and the log are kept as references and have to outlive the page. Widgets
// from the initialiser list start out under the page and move into their sections once those
// exist.
IntegrationsPage::IntegrationsPage(MCPHost& mcp, UserDefaults& defaults, PublishLogStore& log,
                                   QWidget* parent)
    : QWidget(parent)
    , m_mcp(mcp)
    , m_defaults(defaults)
    , m_log(log)
    , m_server(new QCheckBox(QStringLiteral("MCP server"), this))
    , m_publishing(new QCheckBox(QStringLiteral("Allow publishing through MCP"), this))
    , m_statusRow(new QWidget(this))
    , m_dot(new MCPStatusDotView(false, m_statusRow))
    , m_failure(new SymbolGlyph(statusTone(Hue::danger).symbol, 14, hueSolid(Hue::danger),
                                m_statusRow))
    , m_status(new AnywhereWrapLabel(QString(), TextStyle::body, Palette::textPrimary(), this))
    , m_setups(new QWidget(this)) {
    setMinimumHeight(560);
    QVBoxLayout* layout = addScrollingColumn(this);
    // Sections are parented to the widget that holds the scrolling column, not to the page, so
    // that they scroll.
    QWidget* content = layout->parentWidget();
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    auto* server = new FormSection(QStringLiteral("MCP"), nullptr, content);
    QVBoxLayout* serverLayout = server->rows();
    m_server->setParent(server);
    m_server->setObjectName(QStringLiteral("mcpServer"));
    serverLayout->addWidget(m_server);
    serverLayout->addWidget(integrationsNote(
        QStringLiteral("Lets the AI you already use (Claude Code, Claude Desktop, Cursor, Codex) "
                       "read your keywords, plans and performance, run an analysis, and send "
                       "metadata options straight to Vantora for you to pick from. It runs inside "
                       "Vantora, is reachable only from this computer, and never sees your App Store "
                       "Connect key."),
        server));
    m_statusRow->setParent(server);
    auto* statusLayout = new QHBoxLayout(m_statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(8);
    // The dot and the symbol stand level with the middle of the first 18-pixel line of a status
    // that wraps.
    for (const auto& [mark, top] : {std::pair<QWidget*, int>{m_dot, 6}, {m_failure, 2}}) {
        auto* column = new QVBoxLayout;
        // The symbol is 14 pixels high in an 18-pixel line, which leaves 4 to share: 2 above and 2
        // below. The margin sits in a column of its own so that each mark can have a different
        // offset in the same row.
        column->setContentsMargins(0, top, 0, 0);
        column->addWidget(mark);
        statusLayout->addLayout(column);
        // Without top alignment the marks would drift down to the middle as the status wraps onto
        // more lines.
        statusLayout->setAlignment(column, Qt::AlignTop);
    }
    m_status->setParent(m_statusRow);
    m_status->setObjectName(QStringLiteral("mcpStatus"));
    // A failure names the socket's path, which may be longer than the page is wide.
    statusLayout->addWidget(m_status, 1);
    serverLayout->addWidget(m_statusRow);
    layout->addWidget(server);

    auto* setups = new FormSection(QStringLiteral("Connect your AI"), nullptr, content);
    QVBoxLayout* setupLayout = setups->rows();
    // The path is read once, while the page is built, and the snippets keep it for the page's
    // lifetime.
    for (const auto& block : IntegrationSnippets::blocks(IntegrationSnippets::executablePath())) {
        setupLayout->addWidget(integrationsSetupBlock(block, setups));
    }
    setupLayout->addWidget(integrationsNote(
        QStringLiteral("Vantora must be open for your AI to reach it; launching it from the AI "
                       "opens it."),
        setups));
    // From here on refresh() shows or hides the whole section, heading included, through this
    // pointer.
    m_setups = setups;
    layout->addWidget(setups);

    auto* publishing = new FormSection(QStringLiteral("Publishing"), nullptr, content);
    QVBoxLayout* publishingLayout = publishing->rows();
    m_publishing->setParent(publishing);
    publishingLayout->addWidget(m_publishing);
    publishingLayout->addWidget(integrationsNote(
        QStringLiteral("When on, your AI can write a draft to the version you are preparing in "
                       "App Store Connect, after showing you the diff in the chat and getting "
                       "your confirmation. When off, publish_draft only opens the review screen "
                       "here and nothing is written until you click Write. Either way it never "
                       "changes the live version and never submits for review."),
        publishing));
    layout->addWidget(publishing);

    auto* history = new FormSection(QStringLiteral("Publish history"), nullptr, content);
    // Kept as a layout so that refreshHistory() can empty and refill it without touching the
    // section around it.
    m_history = history->rows();
    layout->addWidget(history);
    layout->addStretch();

    // Both boxes take their saved state before their signals are connected, so opening the page
    // neither writes the settings back nor applies them to the host.
    m_server->setChecked(m_defaults.boolean(integrationsServerKey).value_or(false));
    m_publishing->setChecked(m_defaults.boolean(integrationsPublishKey).value_or(false));
    connect(m_server, &QAbstractButton::toggled, this, [this](bool on) {
        // The order matters: applySetting() is given no value, so the new choice has to be stored
        // before the call. refresh() comes last to show the state the host is in afterwards.
        m_defaults.setBoolean(integrationsServerKey, on);
        m_defaults.sync();
        m_mcp.applySetting();
        refresh();
    });
    // Only saves the choice. Nothing that refresh() shows depends on it, so no update follows.
    connect(m_publishing, &QAbstractButton::toggled, this,
            [this](bool on) { m_defaults.setBoolean(integrationsPublishKey, on); });
    connect(&m_mcp, &MCPHost::changed, this, &IntegrationsPage::refresh);
    connect(&m_log, &PublishLogStore::changed, this, &IntegrationsPage::refreshHistory);
    // The signals report later changes only, so both parts are filled once by hand here.
    refresh();
    refreshHistory();
}

QString IntegrationsPage::statusText() const {
    // Asks isHidden() rather than isVisible(), which would also be false while the page itself is
    // not on screen. The text is thus available even before the page is shown.
    return m_statusRow->isHidden() ? QString() : m_status->text();
}

// Picks one status in a fixed order: an error first, then connected clients, then a running server
// without any. If none applies, the text stays empty and the whole row is hidden. The widgets are
// set outright on each call, so nothing remains from the state before.
void IntegrationsPage::refresh() {
    QString status;
    DynamicColor ink = Palette::textPrimary();
    if (m_mcp.error()) {
        status = *m_mcp.error();
    } else if (!m_mcp.clients().isEmpty()) {
        // Reached only with at least one client, which connectedLine() needs to have a name to
        // print.
        status = IntegrationSnippets::connectedLine(m_mcp.clients());
    } else if (m_mcp.isRunning()) {
        status = QStringLiteral("Running, waiting for your AI. Connect it with one of the setups "
                                "below.");
        // Only the waiting text is muted; errors and connected clients keep the primary colour.
        ink = hueColor(Hue::neutral);
    }
    m_status->setText(status);
    m_status->setColour(ink);
    m_failure->setVisible(m_mcp.error().has_value());
    // The opposite of the line above, so the failure symbol and the dot never show together.
    m_dot->setVisible(!m_mcp.error());
    m_dot->setConnected(!m_mcp.clients().isEmpty());
    m_statusRow->setVisible(!status.isEmpty());
    // Either condition is enough. With the box ticked, the set-ups stay visible even when the
    // server failed to start, and a server still running keeps them visible after the box is
    // cleared.
    m_setups->setVisible(m_server->isChecked() || m_mcp.isRunning());
}

void IntegrationsPage::refreshHistory() {
    // The list is rebuilt whole on each change of the log; without clearing first, the old rows
    // would remain above the new ones.
    clearLayout(m_history);
    const QList<PublishLogEntry> entries = m_log.entries(std::nullopt, 50);
    if (entries.isEmpty()) {
        // Created without a parent: adding it to the layout hands it to the section's widget, as
        // happens with the rows below.
        m_history->addWidget(new KitLabel(QStringLiteral("Nothing written to App Store Connect "
                                                         "yet."),
                                          TextStyle::caption, hueColor(Hue::neutral)));
        return;
    }
    // Rows appear in the order in which the log returns its entries; nothing is sorted here.
    for (const PublishLogEntry& entry : entries) {
        m_history->addWidget(new PublishHistoryRow(entry));
    }
}

} // namespace vantora
