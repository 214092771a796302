#pragma once

#include <QFuture>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantora::SearchKey {

// A search as the stores key it: lower-cased and trimmed of surrounding spaces and tabs, so
// searches that differ only in those share one entry.
QString text(const QString& search);

// The key of a search in a storefront: the lower-cased storefront code, "|" and text(search).
QString inStorefront(const QString& storefront, const QString& search);

// Searches as a store asks about them: each key once, with the search first given for it, in
// the order given.
struct Distinct {
    QStringList searches;
    QStringList keys;
};
Distinct distinctInStorefront(const QString& storefront, const QStringList& searches);
// The same on a worker thread: a large run asks about thousands of searches, which the
// window's thread would take tens of milliseconds to key.
QFuture<Distinct> distinctAside(const QString& storefront, const QStringList& searches);

// The keys not yet in `read`, each once and in the order given, which it marks read: a store
// reads a key's cache files once a run, and a second ask while they are read waits for nothing.
QStringList takeUnread(QSet<QString>& read, QStringList keys);

// Adds a fill's keys to the keys a store has under way. With none under way the set is shared
// rather than copied key by key: a large run's fill starts thousands at once.
void addUnderWay(QSet<QString>& underWay, const QSet<QString>& keys);

} // namespace vantora::SearchKey
