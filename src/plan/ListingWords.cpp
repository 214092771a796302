/*
 * Reduces the three listing fields to sets of singular forms once, then checks searches against
 * those sets. Searches go through the same Packer::singular(), so both sides are compared in one
 * form.
 */
#include "plan/ListingWords.h"

#include <algorithm>

#include "plan/ListingState.h"
#include "plan/Packer.h"

namespace vantora {

ListingWords::ListingWords(const ListingState& listing)
    : m_title(Packer::singularForms(listing.title))
    , m_subtitle(Packer::singularForms(listing.subtitle))
    , m_field(Packer::singularForms(listing.keywords)) {}

// Being a set, it merges repeats and words that share a singular form.
QSet<QString> ListingWords::searchForms(const QString& search) {
    QSet<QString> wanted;
    for (const QString& word : Packer::contentWords(search)) {
        wanted.insert(Packer::singular(word));
    }
    return wanted;
}

Coverage ListingWords::coverage(const QString& search) const {
    return coverage(searchForms(search));
}

Coverage ListingWords::coverage(const QSet<QString>& wanted) const {
    // all_of is true for an empty set, so without this a search of stop words alone would count as
    // covered by the title.
    if (wanted.isEmpty()) {
        return Coverage::none;
    }
    const auto all = [&wanted](auto held) {
        return std::all_of(wanted.begin(), wanted.end(), held);
    };
    // Goes from the narrowest place to the widest. With "photo" in the title and "collage" in the
    // subtitle, "photo collage" fails here and is reported as subtitle.
    if (all([this](const QString& form) { return m_title.contains(form); })) {
        return Coverage::title;
    }
    if (all([this](const QString& form) {
            return m_title.contains(form) || m_subtitle.contains(form);
        })) {
        return Coverage::subtitle;
    }
    const auto anywhere = [this](const QString& form) {
        return m_title.contains(form) || m_subtitle.contains(form) || m_field.contains(form);
    };
    if (all(anywhere)) {
        return Coverage::keywordField;
    }
    if (std::any_of(wanted.begin(), wanted.end(), anywhere)) {
        return Coverage::partly;
    }
    return Coverage::none;
}

// Walks the words rather than searchForms(), which would lose their order, repeats and spelling.
QStringList ListingWords::missingWords(const QString& search) const {
    QStringList missing;
    for (const QString& word : Packer::contentWords(search)) {
        const QString form = Packer::singular(word);
        if (!m_title.contains(form) && !m_subtitle.contains(form) && !m_field.contains(form)) {
            missing.append(word);
        }
    }
    return missing;
}

} // namespace vantora
