#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vantora {

// The searches the user follows for one app in one storefront, and those taken off the list.
// Searches are kept and compared only in their normal form (see normalizedSearch). No two
// entries share a search, no text is twice in `removed` and none is in both.
struct RankingList {
    struct Entry {
        // The search in normal form.
        QString search;
        // False for the entries that the automatic additions made.
        bool addedByUser = false;
        // The day it was added, "yyyy-MM-dd".
        QString since;

        bool operator==(const Entry& other) const = default;
    };

    // In the order they were added.
    QList<Entry> entries;
    // Normal forms of the searches the user removed, in the order of removal.
    QStringList removed;

    // Adds the searches not followed yet, each normal form once; the user's additions also take
    // them out of `removed`. Returns the normal forms that became new entries, in input order.
    QStringList add(const QStringList& searches, bool addedByUser, const QString& since);
    // Adds as automatic entries those searches the user has not removed.
    QStringList addFound(const QStringList& searches, const QString& since);
    // Drops the searches' entries and remembers them in `removed`, even never-followed ones.
    void remove(const QStringList& searches);
    // The search of every entry, in order.
    QStringList searches() const;

    // The one form in which a list keeps a search: the part before the first " · ", lower-cased,
    // white-space runs made one space and both ends trimmed. Empty texts are ignored by every
    // operation.
    static QString normalizedSearch(const QString& text);

    // {"entries": [{"search", "addedByUser", "since"}...], "removed": [...]}, every key required;
    // fromJson throws DecodingError.
    QJsonObject toJson() const;
    static RankingList fromJson(const QJsonObject& object);

    // The lists of every storefront of an app: one object keyed by lower-case storefront code.
    // Data that is empty or does not read, in whole or in any part, gives no lists at all.
    static QMap<QString, RankingList> mapFromJson(const QByteArray& data);
    // The same lists read entry by entry: a storefront whose list does not read is left out and
    // the others kept. Only data that is not a JSON object at all gives no lists.
    static QMap<QString, RankingList> readableMapFromJson(const QByteArray& data);
    static QByteArray mapToJson(const QMap<QString, RankingList>& lists);

    bool operator==(const RankingList& other) const = default;
};

} // namespace vantora
