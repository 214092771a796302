#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "explore/HintGroup.h"

namespace vantora::Explore {

// The prompts typed into App Store autocomplete. Pure functions; every result is at most
// `limit` prompts without repeats.

// Prompts with their white space collapsed (a trailing space kept as one space), without
// empty ones and without repeats by folded form, in input order.
QStringList cleanPrompts(const QStringList& prompts, qsizetype limit);

// The typed phrase (when it has at most 4 tokens), neighbouring content-word pairs, then each
// content word as its singular.
QStringList promptsFromWords(const QString& text, qsizetype limit);

// An app name's tagline, then the singular of each content word of the tagline, or of the name
// when it has none.
QStringList promptsFromName(const QString& name, qsizetype limit);

// The first autocomplete pass: each base taken (the first always, later ones when `broad` or
// when they hold a space), with a trailing-space form when short; with `broad`, each base's
// first word; last the first base followed by each letter a to z, so letters are cut first.
QStringList expandHints(const QStringList& bases, bool broad, qsizetype limit);

// The second pass: short suggestions that share a content word with the seeds, as prompts
// with a trailing space, leaving out those already asked.
QStringList followUpPrompts(const QList<HintGroup>& groups, const QStringList& seeds,
                            qsizetype limit);

} // namespace vantora::Explore
