#include <QApplication>

#include "ui/MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication::setOrganizationDomain(QStringLiteral("telmarworks.com"));

    vantora::MainWindow window;
    window.show();
    return QApplication::exec();
}
