#pragma once

#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace vantora {

class KitLabel;
class MCPHost;
class MCPStatusDotView;
class SymbolGlyph;
class PublishLogStore;
class UserDefaults;

// The Integrations tab: the local MCP server's switch and status, the set-up text for each
// assistant, whether an assistant may publish on its own, and the latest writes to App Store
// Connect.
class IntegrationsPage : public QWidget {
    Q_OBJECT

public:
    IntegrationsPage(MCPHost& mcp, UserDefaults& defaults, PublishLogStore& log,
                     QWidget* parent = nullptr);

    QString statusText() const;
    // The server's status row: the connection dot while it runs, the failure's symbol when it
    // failed.
    MCPStatusDotView* statusDot() const { return m_dot; }
    SymbolGlyph* failureSymbol() const { return m_failure; }

private:
    void refresh();
    void refreshHistory();

    MCPHost& m_mcp;
    UserDefaults& m_defaults;
    PublishLogStore& m_log;
    QCheckBox* m_server;
    QCheckBox* m_publishing;
    QWidget* m_statusRow;
    MCPStatusDotView* m_dot;
    SymbolGlyph* m_failure;
    KitLabel* m_status;
    QWidget* m_setups;
    QVBoxLayout* m_history;
};

} // namespace vantora
