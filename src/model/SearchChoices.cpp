/*
 * Keeps a user's added and deleted searches as two lists that never hold the same search in both.
 * add and remove run the same routine with the lists swapped, and normalizedSearch decides what
 * counts as the same search. fromJson takes the stored lists as they are, without merging or
 * moving texts.
 */
#include "model/SearchChoices.h"

#include <algorithm>

#include <QJsonArray>

#include "model/StorefrontColumn.h"
#include "platform/JsonDecode.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// `form` must already be normalized, because only the held texts are normalized here.
bool holdsForm(const QStringList& texts, const QString& form) {
    return std::any_of(texts.cbegin(), texts.cend(), [&](const QString& text) {
        return SearchChoices::normalizedSearch(text) == form;
    });
}

// Moves each text out of `from` and into `to`, compared by normal form.
void moveTexts(const QStringList& texts, QStringList& from, QStringList& to) {
    // `texts` must not be `from` or `to` itself, since both change during the walk.
    for (const QString& text : texts) {
        const QString form = SearchChoices::normalizedSearch(text);
        if (form.isEmpty()) {
            continue;
        }
        from.removeIf(
            [&](const QString& held) { return SearchChoices::normalizedSearch(held) == form; });
        // The spelling already held wins: with "photo editor" in `to`, adding " Photo  EDITOR"
        // changes nothing there, though the search still leaves `from`.
        if (!holdsForm(to, form)) {
            to.append(text);
        }
    }
}

} // namespace

void SearchChoices::add(const QStringList& texts) {
    moveTexts(texts, removed, added);
}

void SearchChoices::remove(const QStringList& texts) {
    moveTexts(texts, added, removed);
}

QString SearchChoices::normalizedSearch(const QString& text) {
    return TextForms::collapseWhitespace(text.toLower());
}

QSet<QString> SearchChoices::normalize(const QStringList& texts) {
    QSet<QString> forms;
    for (const QString& text : texts) {
        forms.insert(normalizedSearch(text));
    }
    return forms;
}

// Texts are neither normalized nor merged here, so a repeated text gives two candidates.
QList<Candidate> SearchChoices::candidates(const QStringList& texts, const QString& country) {
    QList<Candidate> result;
    result.reserve(texts.size());
    for (const QString& text : texts) {
        Candidate candidate;
        candidate.text = text;
        candidate.country = country;
        candidate.source = QStringLiteral("U");
        candidate.origins = {QStringLiteral("user")};
        result.append(std::move(candidate));
    }
    return result;
}

QJsonObject SearchChoices::toJson() const {
    return QJsonObject{
        {QStringLiteral("added"), QJsonArray::fromStringList(added)},
        {QStringLiteral("removed"), QJsonArray::fromStringList(removed)},
    };
}

// The values fill the fields in declaration order, and swapping them would still compile.
SearchChoices SearchChoices::fromJson(const QJsonObject& object) {
    return SearchChoices{
        requireStringList(object, QStringLiteral("added")),
        requireStringList(object, QStringLiteral("removed")),
    };
}

QMap<QString, SearchChoices> SearchChoices::mapFromJson(const QByteArray& data) {
    return StorefrontColumn::readEntries<SearchChoices>(data);
}

} // namespace vantora
