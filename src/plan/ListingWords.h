#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "plan/Coverage.h"

namespace vantora {

struct ListingState;

// The singular forms of one listing's three fields, worked out once: a listing weighed against
// thousands of searches splits and singularises its own words once, not once per search.
class ListingWords {
public:
    explicit ListingWords(const ListingState& listing);

    // The singular forms of a search's content words: a search weighed against two listings
    // (the live one and the planned one) is split once.
    static QSet<QString> searchForms(const QString& search);

    // Where the listing holds every content word of the search: the title alone, the title and
    // subtitle, any field, some of them or none.
    Coverage coverage(const QString& search) const;
    // The same for a search's forms as searchForms() gives them.
    Coverage coverage(const QSet<QString>& wanted) const;
    // The content words of the search that none of the three fields holds, in order, repeats
    // kept, as written in the search.
    QStringList missingWords(const QString& search) const;

private:
    QSet<QString> m_title;
    QSet<QString> m_subtitle;
    QSet<QString> m_field;
};

} // namespace vantora
