#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace vantora {

class RankTracker;

// The followed searches of one app and storefront that have no rank point of the day, kept as
// rank results arrive: a check records its searches one at a time, and looking at thousands
// of searches again for each result took milliseconds of the window's thread.
class UncheckedSearches {
public:
    // How many distinct searches (in lower case) have no point dated `today`, as
    // RankTracker::uncheckedToday counts them. Every search is looked at when the app, the
    // storefront or the day differ from the last count, after forget(), or when the tracker no
    // longer keeps every change since; otherwise only the searches whose histories changed.
    int count(const RankTracker& ranks, const QString& appId, const QString& storefront,
              const QStringList& searches, const QString& today);
    // The searches counted are no longer those to be given: the next count looks at every one.
    void forget() { m_known = false; }

private:
    bool m_known = false;
    QString m_appId;
    QString m_storefront;
    QString m_today;
    quint64 m_seen = 0;
    QSet<QString> m_unchecked;
};

} // namespace vantora
