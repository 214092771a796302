#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "ui/domain/WordChipKind.h"

namespace vantora {

// The words Apple indexes from a competitor's name, as chips, and those the user's searches
// use that the user's own listing lacks.
struct CompetitorTitleWords {
    struct Word {
        QString word;
        WordChipKind kind;

        bool operator==(const Word& other) const = default;
    };

    QList<Word> words;
    QStringList missing;

    // searchTexts are the judged searches; listing is the user's title, subtitle and keywords.
    static CompetitorTitleWords of(const QString& trackName, const QStringList& searchTexts,
                                   const QStringList& listing);
    // "Words your searches use that your listing does not: budget, planner."
    QString missingSentence() const;
};

} // namespace vantora
