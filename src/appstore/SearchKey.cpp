/*
 * Makes the keys under which searches are stored, and removes duplicates by those keys. The other
 * functions build on inStorefront or on keys already made, so one spelling rule holds throughout.
 */
#include "appstore/SearchKey.h"

#include <utility>

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/TextForms.h"
#include "platform/WorkerPool.h"

namespace vantora::SearchKey {

QString text(const QString& search) {
    return TextForms::trimSpacesAndTabs(search.toLower());
}

// "US" with " Photo Editor " gives "us|photo editor"; spaces inside the search stay.
QString inStorefront(const QString& storefront, const QString& search) {
    return storefront.toLower() + u'|' + text(search);
}

Distinct distinctInStorefront(const QString& storefront, const QStringList& searches) {
    Distinct distinct;
    distinct.searches.reserve(searches.size());
    distinct.keys.reserve(searches.size());
    QSet<QString> seen;
    seen.reserve(searches.size());
    for (const QString& search : searches) {
        QString key = inStorefront(storefront, search);
        if (!seen.contains(key)) {
            seen.insert(key);
            // Both lists grow together, so searches[i] always belongs to keys[i].
            distinct.searches.append(search);
            distinct.keys.append(std::move(key));
        }
    }
    return distinct;
}

QFuture<Distinct> distinctAside(const QString& storefront, const QStringList& searches) {
    // Captured by value, as the caller's strings may be gone when the worker runs.
    return QtConcurrent::run(workerPool(), [storefront, searches] {
        return distinctInStorefront(storefront, searches);
    });
}

QStringList takeUnread(QSet<QString>& read, QStringList keys) {
    // Room made once: a page's thousands of searches grew both a step at a time, rehashing the
    // set on the window's thread as the page opened.
    read.reserve(read.size() + keys.size());
    QStringList unread;
    unread.reserve(keys.size());
    for (QString& key : keys) {
        // The change in size tells whether the key was new with a single hash lookup. With "a"
        // already read, the keys a, b, b give just b.
        const qsizetype before = read.size();
        read.insert(key);
        if (read.size() != before) {
            unread.append(std::move(key));
        }
    }
    return unread;
}

void addUnderWay(QSet<QString>& underWay, const QSet<QString>& keys) {
    if (underWay.isEmpty()) {
        underWay = keys;
    } else {
        underWay.unite(keys);
    }
}

} // namespace vantora::SearchKey
