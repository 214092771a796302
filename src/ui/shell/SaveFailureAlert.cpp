#include "ui/shell/SaveFailureAlert.h"

#include "platform/OwnFileSaves.h"
#include "platform/persistence/ModelContext.h"
#include "ui/kit/PillButton.h"

namespace vantora {

SaveFailureAlert::SaveFailureAlert(ModelContext& context, QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_window(window) {
    connect(&context, &ModelContext::saveFailed, this, &SaveFailureAlert::show);
    connect(&OwnFileSaves::shared(), &OwnFileSaves::failed, this, &SaveFailureAlert::present);
}

void SaveFailureAlert::show(const QString& reason) {
    if (m_context.isDamaged()) {
        // A store found damaged takes no more writes while the program runs: trying again
        // cannot help, and its own alert has said so once.
        return;
    }
    present(reason);
}

void SaveFailureAlert::present(const QString& reason) {
    // The reason comes from the file system or SQLite: the sheet shows it as plain text.
    const QString message = reason + QStringLiteral("\n\nYour changes are kept while Vantora is "
                                                    "open and saved as soon as saving works again.");
    if (m_box) {
        m_box->setMessage(message);
        return;
    }
    auto* box = new AlertSheet(QStringLiteral("Vantora could not save your changes"), message,
                               m_window);
    box->addButton(QStringLiteral("Later"), AlertSheet::Role::cancel);
    PillButton* retry = box->addButton(QStringLiteral("Try Again"), AlertSheet::Role::action);
    box->setDefaultButton(retry);
    connect(box, &QDialog::finished, this, [this, box, retry] {
        // The closed sheet goes, so that a failure again opens a new one through saveFailed.
        m_box = nullptr;
        if (box->clickedButton() == retry) {
            if (!m_context.saveError().isEmpty() && !m_context.isDamaged()) {
                m_context.retrySave();
            }
            OwnFileSaves::shared().retry();
        }
    });
    m_box = box;
    box->open();
}

} // namespace vantora
