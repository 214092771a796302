#include "ui/shell/SaveFailureAlert.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/persistence/ModelContext.h"

namespace vantora {

SaveFailureAlert::SaveFailureAlert(ModelContext& context, QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_window(window) {
    connect(&context, &ModelContext::saveFailed, this, &SaveFailureAlert::show);
}

void SaveFailureAlert::show(const QString& reason) {
    if (m_context.isDamaged()) {
        // A store found damaged takes no more writes while the program runs: trying again
        // cannot help, and its own alert has said so once.
        return;
    }
    if (!m_box) {
        m_box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Vantora"),
                                QString(), QMessageBox::NoButton, m_window);
        m_box->setAttribute(Qt::WA_DeleteOnClose);
        m_box->setWindowModality(Qt::WindowModal);
        // The reason comes from the file system or SQLite: never read it as markup.
        m_box->setTextFormat(Qt::PlainText);
        QPushButton* retry = m_box->addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
        m_box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
        m_box->setDefaultButton(retry);
        connect(m_box, &QMessageBox::buttonClicked, this, [this, retry](QAbstractButton* button) {
            if (button == retry) {
                // A failure again reopens the alert through saveFailed.
                m_context.retrySave();
            }
        });
    }
    m_box->setText(QStringLiteral("Vantora could not save your changes.\n\n") + reason +
                   QStringLiteral("\n\nYour changes are kept while Vantora is open and saved as "
                                  "soon as saving works again."));
    m_box->open();
}

} // namespace vantora
