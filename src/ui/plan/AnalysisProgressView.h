#pragma once

#include <QString>
#include <QWidget>

namespace vantora {

class AnalysisSession;
class ProgressChecklist;

// The checklist of the analysis running for the app's storefront, with its Cancel button;
// follows the session's status as it changes.
class AnalysisProgressView : public QWidget {
    Q_OBJECT

public:
    AnalysisProgressView(QString storefront, AnalysisSession& session, QWidget* parent = nullptr);

    ProgressChecklist* checklist() const { return m_checklist; }

private:
    void refresh();

    QString m_storefront;
    AnalysisSession& m_session;
    ProgressChecklist* m_checklist;
};

} // namespace vantora
