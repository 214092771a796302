#include <csignal>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>

#include "app/AppServices.h"
#include "assistant/CommandLine.h"
#include "assistant/LaunchMode.h"
#include "assistant/MCPBridge.h"
#include "assistant/MCPHost.h"
#include "platform/Error.h"
#include "ui/shell/MainWindow.h"

int main(int argc, char* argv[]) {
    // The name the program was started by decides the mode, so argv is read before Qt sees it.
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    const vantora::LaunchMode mode = vantora::launchMode(arguments);
    if (mode.kind != vantora::LaunchMode::Kind::Gui) {
        // The other end of a pipe or of the socket may go at any moment; a failed write is
        // handled where it happens, never by a signal.
        std::signal(SIGPIPE, SIG_IGN);
        if (mode.kind == vantora::LaunchMode::Kind::Mcp) {
            return vantora::MCPBridge::runMCPBridge({}, vantora::MCPHost::socketPath());
        }
        return vantora::CommandLine::runCommand(mode.words, {}, vantora::MCPHost::socketPath());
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
