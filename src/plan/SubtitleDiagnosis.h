#pragma once

#include <cstddef>

#include <QList>
#include <QString>
#include <QStringList>

#include "plan/KeywordRow.h"

namespace vantora {

namespace SubtitleAdvisor {

// What a subtitle wastes on words the title already has, and what it earns.
struct Diagnosis {
    // The subtitle's tokens, in order and as written in lower case, that are not stop words and
    // repeat a title word; a word that repeats twice is listed twice.
    QStringList repeatedWords;
    // The characters the repeated words take, one separator each.
    qsizetype wastedChars = 0;
    // Title-placed searches, best composite first, that the title and subtitle cover together
    // and the title alone does not.
    QStringList covers;

    bool operator==(const Diagnosis& other) const = default;
};

size_t qHash(const Diagnosis& diagnosis, size_t seed = 0);

// Which searches a listing covers before and after a change of subtitle and keyword field.
struct Preview {
    // Covered after the change, in the order given.
    QStringList coveredAfter;
    QStringList gained;
    QStringList lost;
    // How many were covered before the change.
    qsizetype coveredBeforeCount = 0;

    bool operator==(const Preview& other) const = default;
};

Diagnosis diagnose(const QList<KeywordRow>& rows, const QString& title, const QString& subtitle);

// A search counts as covered when its every content word is in the title, subtitle or keyword
// field; searches are compared as exact texts.
Preview previewRecords(const QStringList& searches, const QString& title,
                       const QString& liveSubtitle, const QString& liveKeywords,
                       const QString& newSubtitle, const QString& newKeywords);

} // namespace SubtitleAdvisor

} // namespace vantora
