/*
 * Builds a mailto link for the chosen kind of feedback and offers it to the mail handler. If no
 * link can be made, or the handler does not open it, an alert puts the address and report text
 * within reach of the clipboard instead.
 */
#include "ui/shell/MailFeedback.h"

#include <QApplication>
#include <QClipboard>

#include "ui/kit/AlertSheet.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/FeedbackReport.h"

namespace vantora {

AlertSheet* MailFeedback::send(FeedbackKind kind, const MailHandler& mail, QWidget* parent) {
    FeedbackReport report;
    report.kind = kind;
    const QString address = FeedbackReport::supportAddress();
    if (const auto url = report.mailtoURL(address); url && mail.open(*url)) {
        return nullptr;
    }
    auto* sheet = new AlertSheet(
        QStringLiteral("No Mail Program"),
        QStringLiteral("This computer has no mail program to open the report in. Copy its "
                       "address and subject, and paste them into an email to ") +
            address + QStringLiteral("."),
        parent);
    // The sheet deletes itself on closing, so a caller must not hold the returned pointer beyond
    // that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->addButton(QStringLiteral("OK"), AlertSheet::Role::cancel);
    PillButton* copy = sheet->addButton(QStringLiteral("Copy"), AlertSheet::Role::action);
    sheet->setDefaultButton(copy);
    // Copied into the slot, because the report is gone by the time Copy is clicked.
    const QString text = report.pasteboardText(address);
    QObject::connect(copy, &QAbstractButton::clicked, sheet,
                     [text] { QApplication::clipboard()->setText(text); });
    if (parent != nullptr) {
        sheet->setWindowModality(Qt::WindowModal);
    }
    sheet->open();
    return sheet;
}

} // namespace vantora
