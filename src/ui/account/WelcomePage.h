#pragma once

#include <QWidget>

class QAbstractButton;

namespace vantora {

class PillButton;
class WindowModel;

// A window's detail while no app is selected: the invitation to add the first app, or, once
// apps exist, a note that none is selected; both offer Add App and exploring a niche.
class WelcomePage : public QWidget {
    Q_OBJECT

public:
    WelcomePage(WindowModel& model, bool hasApps, QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    WindowModel& m_model;
    QString m_title;
    QList<QAbstractButton*> m_cards;
    PillButton* m_addApp;
    QAbstractButton* m_explore;
};

} // namespace vantora
