#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "app/AppServices.h"
#include "assistant/MCPBridge.h"
#include "assistant/MCPHost.h"
#include "platform/Error.h"
#include "ui/shell/MainWindow.h"

int main(int argc, char* argv[]) {
    // An assistant started us to talk MCP over our standard streams: relay to the running
    // program, whose pipes may close at any moment.
    if (argc > 1 && std::strcmp(argv[1], "--mcp") == 0) {
        std::signal(SIGPIPE, SIG_IGN);
        return vantora::MCPBridge::runMCPBridge({}, vantora::MCPHost::socketPath());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication::setOrganizationDomain(QStringLiteral("telmarworks.com"));

    // The store opens before anything that reads it; without it the program cannot work.
    std::unique_ptr<vantora::AppServices> services;
    try {
        services = std::make_unique<vantora::AppServices>(vantora::AppServices::defaultStoreFile());
    } catch (const vantora::Error& error) {
        const QString message =
            QStringLiteral("Could not open the Vantora database: ") + error.message();
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        // Without a screen nobody could close the box, so the message on stderr must do.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Vantora"), message);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        return 1;
    }

    vantora::MainWindow window(*services);
    window.show();
    return QApplication::exec();
}
