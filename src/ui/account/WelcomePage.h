#pragma once

#include <QWidget>

class QAbstractButton;

namespace vantora {

class LinkDropZone;
class PillButton;
class WindowModel;

// A window's detail while no app is selected: the invitation to add the first app, or, once
// apps exist, a note that none is selected; both offer Add App and exploring a niche.
class WelcomePage : public QWidget {
    Q_OBJECT

public:
    WelcomePage(WindowModel& model, bool hasApps, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QAbstractButton* pathCard(int index) const;
    PillButton* addAppButton() const { return m_addApp; }
    QAbstractButton* exploreLink() const { return m_explore; }
    LinkDropZone* dropZone() const { return m_drop; }

private:
    WindowModel& m_model;
    QString m_title;
    QList<QAbstractButton*> m_cards;
    PillButton* m_addApp;
    QAbstractButton* m_explore;
    LinkDropZone* m_drop = nullptr;
};

} // namespace vantora
