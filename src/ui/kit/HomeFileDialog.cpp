/*
 * Builds a file dialog starting in the home folder; the caller sets it up and shows it.
 */
#include "ui/kit/HomeFileDialog.h"

#include <QDir>
#include <QFileDialog>

namespace vantora {

QFileDialog* homeFileDialog(QWidget* parent, const QString& title) {
    auto* dialog = new QFileDialog(parent, title, QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

} // namespace vantora
