#include "ui/shell/ScreenFactory.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/shell/PlaceholderPage.h"

namespace vantora {

QWidget* ScreenFactory::watchSwitcher(ScreenContext, QWidget*) {
    return nullptr;
}

QWidget* ScreenFactory::feedbackLink(ScreenContext, QWidget*) {
    return nullptr;
}

QWidget* ScreenFactory::accountChip(ScreenContext, QWidget*) {
    return nullptr;
}

QDialog* ScreenFactory::placeholderSheet(const QString& title, QWidget* parent) {
    auto* sheet = new QDialog(parent);
    sheet->setWindowTitle(title);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(new PlaceholderPage(title, sheet));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, sheet);
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    layout->addWidget(buttons);
    sheet->resize(480, 320);
    return sheet;
}

} // namespace vantora
