#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

struct Listing;

// Texts to put to the store, built from the app's own listing. Each keeps the order in which it
// finds things and returns at most `cap` entries.

// Subtitle word + title word pairs, subtitle words the name does not already hold.
QStringList promptsFromListing(const Listing& listing, qsizetype cap);

// Keyword-field word + title word pairs, field words that neither name nor subtitle holds.
QStringList promptsFromKeywordField(const QString& keywordField, const Listing& listing,
                                    qsizetype cap);

// The searches the listing itself claims: the name's tagline, the subtitle, the title words,
// the prompts the store confirmed and word pairs of the one-liner, without repeats.
QStringList pickMainSearches(const Listing& listing, const QStringList& confirmedPrompts,
                             qsizetype cap);

// Each seed, followed by its first word when that is a content word of four letters or more.
QStringList promptsFromSeeds(const QStringList& seeds, qsizetype cap);

} // namespace vantora
