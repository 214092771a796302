/*
 * Keeps one alert sheet in step with the session's keyword error: a change of the session reads
 * the error again, and closing the sheet sets it back to none.
 */
#include "ui/domain/KeywordErrorAlert.h"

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

AlertSheet* KeywordErrorAlert::alert() const {
    return m_alert.data();
}

void KeywordErrorAlert::refresh() {
    const std::optional<QString> error = m_session.keywordError();
    if (!error) {
        return;
    }
    // A later error replaces the open alert's text instead of stacking a second sheet.
    if (m_alert) {
        m_alert->setMessage(*error);
        return;
    }
    auto* box = AlertSheet::notice(title(), *error, m_host);
    connect(box, &QDialog::finished, this, [this] { m_session.setKeywordError(std::nullopt); });
    m_alert = box;
    box->open();
}

} // namespace vantora
