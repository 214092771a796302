#include "ui/settings/SettingsWindow.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "publish/PublishCenter.h"
#include "ui/account/AccountSettingsPage.h"
#include "ui/settings/ASCSettingsPage.h"
#include "ui/settings/AnalysisSettingsPage.h"
#include "ui/settings/IntegrationsPage.h"
#include "ui/settings/SettingsRouter.h"

namespace vantora {

SettingsWindow::SettingsWindow(AppServices& services, std::function<void()> openMainWindow,
                               QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_tabs(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Settings"));
    setFixedWidth(580);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    m_tabs->addTab(new AccountSettingsPage(services.account(), std::move(openMainWindow)),
                   QStringLiteral("Account"));
    m_tabs->addTab(
        new ASCSettingsPage(services.asc(), services.analysis().appInfo(), services.artwork()),
        QStringLiteral("App Store Connect"));
    m_tabs->addTab(new IntegrationsPage(services.mcpHost(), services.defaults(),
                                        services.publishCenter().log()),
                   QStringLiteral("Integrations"));
    m_tabs->addTab(new AnalysisSettingsPage(services.defaults(), services.analysis()),
                   QStringLiteral("Analysis"));
    connect(&SettingsRouter::shared(), &SettingsRouter::changed, this, [this] {
        if (isVisible()) {
            applyRequest();
        }
    });
}

void SettingsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyRequest();
}

void SettingsWindow::applyRequest() {
    // Taking the request clears it, and the clearing notifies again with nothing to apply.
    if (const auto tab = SettingsRouter::shared().take()) {
        m_tabs->setCurrentIndex(int(*tab));
    }
}

} // namespace vantora
