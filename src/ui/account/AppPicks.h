#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "connect/ASCApp.h"

namespace vantora {

// The apps ticked on the choose-apps step. Ids stay picked across a reload of the list, but
// only the ones the list still holds count: for the title, for enabling Track and for Select
// All, so a pick of vanished apps can neither be tracked nor make Track finish empty-handed.
class AppPicks {
public:
    bool contains(const QString& id) const { return m_ids.contains(id); }
    void toggle(const QString& id);
    void remove(const QString& id) { m_ids.remove(id); }
    // Every listed app, or none when every listed app is picked already.
    void selectAllOrNone(const QList<ASCApp>& listed);

    // The listed apps that are picked, in the list's order.
    QList<ASCApp> pickedIn(const QList<ASCApp>& listed) const;
    bool canTrack(const QList<ASCApp>& listed) const { return !pickedIn(listed).isEmpty(); }
    QString trackTitle(const QList<ASCApp>& listed) const;
    QString selectTitle(const QList<ASCApp>& listed) const;

private:
    QSet<QString> m_ids;
};

} // namespace vantora
