#pragma once

#include <QObject>
#include <QPointer>

#include "ui/kit/AlertSheet.h"

class QWidget;

namespace vantora {

class AnalysisSession;

// Shows a failed change of followed or judged searches over a page: while the session holds a
// keyword error an alert says it, and closing the alert clears it. A page attaches one.
class KeywordErrorAlert : public QObject {
    Q_OBJECT

public:
    KeywordErrorAlert(AnalysisSession& session, QWidget* host);

    static QString title() { return QStringLiteral("Could not change the searches"); }
    AlertSheet* alert() const;

private:
    void refresh();

    AnalysisSession& m_session;
    QWidget* m_host;
    QPointer<AlertSheet> m_alert;
};

} // namespace vantora
