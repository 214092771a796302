/*
 * Puts the settings pages into a tab widget and opens the tab that the shared router was asked
 * for. A request is taken from the router either when the window is shown or, if it is already
 * visible, when the router reports a change. Tab icons are drawn in a colour resolved from the
 * palette, so they are made again when the palette changes. Tabs are addressed by position
 * throughout, which ties the order of the pages to the router's values and to the icon list.
 */
#include "ui/settings/SettingsWindow.h"

#include <QEvent>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "publish/PublishCenter.h"
#include "ui/settings/AccountSettingsPage.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/WindowAccessible.h"
#include "ui/settings/ASCSettingsPage.h"
#include "ui/settings/AnalysisSettingsPage.h"
#include "ui/settings/IntegrationsPage.h"
#include "app/SettingsRouter.h"

namespace vantora {

SettingsWindow::SettingsWindow(AppServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_tabs(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Settings"));
    setAccessibleWindow(*this);
    setFixedWidth(580);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // The order of the addTab calls matters: a requested tab is converted straight to an index, so
    // the value 2 opens Integrations. Moving or inserting a page means changing the router's
    // values and the symbols in refreshIcons() as well.
    auto* account = new AccountSettingsPage(services.account());
    // The page's request is passed on as this window's own signal, so the owner need not know the
    // page.
    connect(account, &AccountSettingsPage::mainWindowRequested, this,
            &SettingsWindow::mainWindowRequested);
    m_tabs->addTab(account, QStringLiteral("Account"));
    m_tabs->addTab(
        new ASCSettingsPage(services.asc(), services.analysis().appInfo(), services.artwork()),
        QStringLiteral("App Store Connect"));
    m_tabs->addTab(new IntegrationsPage(services.mcpHost(), services.defaults(),
                                        services.publishCenter().log()),
                   QStringLiteral("Integrations"));
    m_tabs->addTab(new AnalysisSettingsPage(services.defaults(), services.analysis()),
                   QStringLiteral("Analysis"));
    // The tabs sit on the window's own canvas, with no frame of another grey around the pages:
    // every page shows the same background in either scheme.
    m_tabs->setDocumentMode(true);
    for (int index = 0; index < m_tabs->count(); ++index) {
        QWidget* page = m_tabs->widget(index);
        page->setBackgroundRole(QPalette::Window);
        page->setAutoFillBackground(true);
    }
    // Called once the tabs exist, as it walks over those already added.
    refreshIcons();
    // The window has no menu bar of its own: the close keys are its own.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)}) {
        auto* shortcut = new QShortcut(keys, this);
        // Works wherever the focus is within this window, and leaves the same keys alone in other
        // windows.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    connect(&SettingsRouter::shared(), &SettingsRouter::changed, this, [this] {
        // A hidden window leaves the request with the router; showEvent() takes it when the window
        // comes up. Taking it here would change the tab unseen and use the request up.
        if (isVisible()) {
            applyRequest();
        }
    });
}

void SettingsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyRequest();
}

void SettingsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons are pictures already drawn in a fixed ink, so they do not follow the palette by
    // themselves.
    if (event->type() == QEvent::PaletteChange) {
        refreshIcons();
    }
}

void SettingsWindow::refreshIcons() {
    static const char* const symbols[] = {"person.crop.circle", "key",
                                          "point.3.connected.trianglepath.dotted",
                                          "slider.horizontal.3"};
    const QColor ink = Palette::textSecondary().resolve(palette());
    // The 4 is the length of the symbol list: a fifth tab would stay without an icon instead of
    // reading past the end.
    for (int index = 0; index < m_tabs->count() && index < 4; ++index) {
        m_tabs->setTabIcon(index, SymbolProvider::icon(QString::fromLatin1(symbols[index]), ink));
    }
}

void SettingsWindow::applyRequest() {
    // Taking the request clears it, and the clearing notifies again with nothing to apply.
    if (const auto tab = SettingsRouter::shared().take()) {
        m_tabs->setCurrentIndex(int(*tab));
    }
}

} // namespace vantora
