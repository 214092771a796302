#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "model/Candidate.h"

namespace vantora {

// The user's own changes to an app's searches in one storefront: the searches added by hand and
// those deleted. The operations keep each normal form in at most one list, at most once.
struct SearchChoices {
    // As the user typed them, in the order added.
    QStringList added;
    // As they were written when deleted, in the order deleted.
    QStringList removed;

    // Records additions: a search leaves `removed` and joins `added` unless a search of the same
    // normal form is there already. Texts without words are ignored.
    void add(const QStringList& texts);
    // The mirror image of add.
    void remove(const QStringList& texts);

    // Lower-cased, every white-space run made one space, both ends trimmed.
    static QString normalizedSearch(const QString& text);
    // The normal forms of the texts; a text without words gives the empty text.
    static QSet<QString> normalize(const QStringList& texts);
    // One candidate of the user's own per text, in order.
    static QList<Candidate> candidates(const QStringList& texts, const QString& country);

    // {"added": [...], "removed": [...]}, both keys required; fromJson throws DecodingError.
    QJsonObject toJson() const;
    static SearchChoices fromJson(const QJsonObject& object);

    // The choices of every storefront of an app, keyed by lower-case storefront code; an entry
    // that does not read is left out and the others kept.
    static QMap<QString, SearchChoices> mapFromJson(const QByteArray& data);

    bool operator==(const SearchChoices& other) const = default;
};

} // namespace vantora
