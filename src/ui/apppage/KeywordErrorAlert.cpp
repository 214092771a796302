/*
 * Shows the session's keyword error in one window-modal warning and clears the error in the
 * session once that warning is closed. Changes of the session drive it, and it also looks once at
 * construction, for an error that was set earlier.
 */
#include "ui/apppage/KeywordErrorAlert.h"

#include <QMessageBox>
#include <QWidget>

#include "analysis/AnalysisSession.h"

namespace vantora {

KeywordErrorAlert::KeywordErrorAlert(AnalysisSession& session, QWidget* host)
    : QObject(host)
    , m_session(session)
    , m_host(host) {
    connect(&m_session, &Observable::changed, this, &KeywordErrorAlert::refresh);
    refresh();
}

QMessageBox* KeywordErrorAlert::alert() const {
    return m_alert.data();
}

void KeywordErrorAlert::refresh() {
    const std::optional<QString> error = m_session.keywordError();
    if (!error) {
        return;
    }
    // A box still on screen takes the new text, so repeated changes do not stack up warnings.
    if (m_alert) {
        m_alert->setInformativeText(*error);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, title(), title(), QMessageBox::Ok, m_host);
    // Plain text keeps markup inside an error message from being rendered.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(*error);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this] { m_session.setKeywordError(std::nullopt); });
    m_alert = box;
    box->open();
}

} // namespace vantora
