#include "ui/shell/MainWindow.h"

#include <QCloseEvent>

#include "app/AppServices.h"
#include "app/WindowSession.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "ui/shell/SaveFailureAlert.h"

namespace vantora {

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_session(new WindowSession(services, 0, this)) {
    setWindowTitle(QStringLiteral("Vantora"));
    setMinimumSize(980, 620);
    resize(1360, 860);
    if (const auto geometry = services.defaults().data(m_session->prefix() + "/geometry")) {
        restoreGeometry(*geometry);
    }
    new SaveFailureAlert(services.store().mainContext(), this);
    m_session->restore();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_services.defaults().setData(m_session->prefix() + "/geometry", saveGeometry());
    QMainWindow::closeEvent(event);
}

} // namespace vantora
