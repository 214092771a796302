/*
 * Tells the user that the app behind a request is gone and offers a single way out. The button and
 * QDialog's own Escape handling both end in reject(), which emits dismissed() for the owner to act
 * on and then closes the dialog.
 */
#include "ui/publish/MissingAppSheet.h"

#include <QVBoxLayout>

#include "ui/kit/Hue.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"

namespace vantora {

MissingAppSheet::MissingAppSheet(QWidget* parent)
    : QDialog(parent) {
    // Blocks input to the window it belongs to; unrelated top-level windows stay usable.
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new StatusLine(QStringLiteral("This app is not in Vantora any more."),
                                     Hue::warning, this),
                      0, Qt::AlignHCenter);
    auto* button = new PillButton(QStringLiteral("Close"), PillButton::Kind::secondary, this);
    connect(button, &QAbstractButton::clicked, this, &MissingAppSheet::reject);
    column->addWidget(button, 0, Qt::AlignHCenter);
}

void MissingAppSheet::reject() {
    emit dismissed();
    QDialog::reject();
}

} // namespace vantora
