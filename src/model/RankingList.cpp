/*
 * Maintains a followed list and a removed list of searches, and reads and writes them as JSON.
 * Every change first brings its input to normal form, so plain string comparison is enough
 * afterwards. The user's additions clear a removal, while automatic ones go through addFound,
 * which filters out removed searches before it hands the rest to add. Maps of lists use lower-case
 * storefront codes as keys both when read and when written.
 */
#include "model/RankingList.h"

#include <QJsonArray>
#include <QSet>

#include "model/StorefrontColumn.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Normal forms in input order, empty ones dropped.
QStringList normalizedSearches(const QStringList& searches) {
    QStringList forms;
    forms.reserve(searches.size());
    for (const QString& search : searches) {
        QString form = RankingList::normalizedSearch(search);
        if (!form.isEmpty()) {
            forms.append(std::move(form));
        }
    }
    return forms;
}

bool hasEntry(const QList<RankingList::Entry>& entries, const QString& search) {
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const RankingList::Entry& entry) { return entry.search == search; });
}

} // namespace

QString RankingList::normalizedSearch(const QString& text) {
    // Cuts before collapsing white space, so the space left by the cut goes too: "Photo  Editor ·
    // US" gives "photo editor". Text that starts with the separator gives an empty form, which the
    // callers drop.
    const qsizetype separator = text.indexOf(QStringLiteral(" \u00B7 "));
    const QString head = separator < 0 ? text : text.first(separator);
    return TextForms::collapseWhitespace(head.toLower());
}

QStringList RankingList::add(const QStringList& searches, bool addedByUser, const QString& since) {
    QStringList added;
    for (const QString& form : normalizedSearches(searches)) {
        // Runs before the check for an existing entry, so the removal is cleared even when no new
        // entry follows.
        if (addedByUser) {
            removed.removeAll(form);
        }
        // Entries appended earlier in this loop count as well, so "Maps" and "maps " in one call
        // make one entry. An existing entry keeps its own addedByUser and since.
        if (hasEntry(entries, form)) {
            continue;
        }
        entries.append(Entry{form, addedByUser, since});
        added.append(form);
    }
    return added;
}

QStringList RankingList::addFound(const QStringList& searches, const QString& since) {
    // A set makes each lookup quick, since every found search is tested against it.
    const QSet<QString> removedAtStart(removed.cbegin(), removed.cend());
    QStringList kept;
    for (const QString& search : searches) {
        // The test uses the normal form but the original text is kept, because add() normalises it
        // again.
        if (!removedAtStart.contains(normalizedSearch(search))) {
            kept.append(search);
        }
    }
    // Passing false leaves `removed` untouched; add() itself does not look there for automatic
    // additions, so they must be filtered before this call.
    return add(kept, false, since);
}

void RankingList::remove(const QStringList& searches) {
    for (const QString& form : normalizedSearches(searches)) {
        entries.removeIf([&](const Entry& entry) { return entry.search == form; });
        // Removing the same search again keeps its first place in the order.
        if (!removed.contains(form)) {
            removed.append(form);
        }
    }
}

QStringList RankingList::searches() const {
    QStringList result;
    result.reserve(entries.size());
    for (const Entry& entry : entries) {
        result.append(entry.search);
    }
    return result;
}

QJsonObject RankingList::toJson() const {
    QJsonArray entryArray;
    for (const Entry& entry : entries) {
        entryArray.append(QJsonObject{
            {QStringLiteral("search"), entry.search},
            {QStringLiteral("addedByUser"), entry.addedByUser},
            {QStringLiteral("since"), entry.since},
        });
    }
    return QJsonObject{
        {QStringLiteral("entries"), entryArray},
        {QStringLiteral("removed"), QJsonArray::fromStringList(removed)},
    };
}

RankingList RankingList::fromJson(const QJsonObject& object) {
    RankingList list;
    for (const QJsonValue& element : requireArray(object, QStringLiteral("entries"))) {
        const QJsonObject entry = decodeObject(element, QStringLiteral("an entry"));
        list.entries.append(Entry{
            requireString(entry, QStringLiteral("search")),
            requireBool(entry, QStringLiteral("addedByUser")),
            requireString(entry, QStringLiteral("since")),
        });
    }
    list.removed = requireStringList(object, QStringLiteral("removed"));
    return list;
}

QMap<QString, RankingList> RankingList::mapFromJson(const QByteArray& data) {
    // No data is treated as no lists, without going through the parser.
    if (data.isEmpty()) {
        return {};
    }
    try {
        const QJsonObject object = parseJsonObject(data);
        QMap<QString, RankingList> lists;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // Keys that differ only in case fall together here, and the one read later replaces
            // the earlier.
            lists.insert(it.key().toLower(),
                         fromJson(decodeObject(it.value(), QStringLiteral("a storefront"))));
        }
        return lists;
    } catch (const DecodingError&) {
        // One bad storefront drops the lists already read as well, so a caller never gets a
        // partial map from here.
        return {};
    }
}

QMap<QString, RankingList> RankingList::readableMapFromJson(const QByteArray& data) {
    return StorefrontColumn::readEntries<RankingList>(data);
}

QByteArray RankingList::mapToJson(const QMap<QString, RankingList>& lists) {
    QJsonObject object;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        object.insert(it.key().toLower(), it.value().toJson());
    }
    return JsonWriter::write(object);
}

} // namespace vantora
