#pragma once

#include <QString>
#include <QStringList>

#include "plan/Packer.h"

namespace vantora {

// The live keyword field read word by word against the title, subtitle and a planned field:
// which words add nothing, how many characters they waste, and which words the plan keeps,
// drops and adds. Words are the keyword-field words; twins share a singular form. A plain value.
struct LiveFieldReview {
    // The live field, trimmed of white space and new lines at both ends.
    QString field;
    // Its tokens in order.
    QStringList words;
    // Tokens the title or subtitle already holds, tokens met before, and stop words; one entry
    // per occurrence, in field order.
    QStringList inTitle;
    QStringList repeated;
    QStringList filler;
    // Spaces beside a comma, at an end, or beyond the first between two words.
    qint64 spaceChars = 0;
    // Characters of the field that add nothing, at most its length.
    qint64 wastedChars = 0;
    // The remaining tokens the plan keeps or drops, in field order.
    QStringList kept;
    QStringList toDrop;
    // Planned words the live field lacks, in plan order.
    QStringList toAdd;

    LiveFieldReview() = default;
    // Only the planned field's words are read.
    LiveFieldReview(const QString& live, const Packer::Result& planned, const QString& title,
                    const QString& subtitle);

    bool operator==(const LiveFieldReview& other) const = default;
};

} // namespace vantora
