#include "plan/ListingState.h"

#include <algorithm>

#include <QHashFunctions>
#include <QSet>

#include "plan/Packer.h"

namespace vantora {

Coverage ListingState::coverage(const QString& search) const {
    QSet<QString> wanted;
    for (const QString& word : Packer::contentWords(search)) {
        wanted.insert(Packer::singular(word));
    }
    if (wanted.isEmpty()) {
        return Coverage::none;
    }

    const QSet<QString> inTitle = Packer::singularForms(title);
    const QSet<QString> inSubtitle = Packer::singularForms(subtitle);
    const QSet<QString> inField = Packer::singularForms(keywords);
    const auto all = [&wanted](auto held) {
        return std::all_of(wanted.begin(), wanted.end(), held);
    };
    if (all([&](const QString& form) { return inTitle.contains(form); })) {
        return Coverage::title;
    }
    if (all([&](const QString& form) {
            return inTitle.contains(form) || inSubtitle.contains(form);
        })) {
        return Coverage::subtitle;
    }
    const auto anywhere = [&](const QString& form) {
        return inTitle.contains(form) || inSubtitle.contains(form) || inField.contains(form);
    };
    if (all(anywhere)) {
        return Coverage::keywordField;
    }
    if (std::any_of(wanted.begin(), wanted.end(), anywhere)) {
        return Coverage::partly;
    }
    return Coverage::none;
}

QStringList ListingState::missingWords(const QString& search) const {
    const QSet<QString> held = Packer::singularForms(title) + Packer::singularForms(subtitle) +
                               Packer::singularForms(keywords);
    QStringList missing;
    for (const QString& word : Packer::contentWords(search)) {
        if (!held.contains(Packer::singular(word))) {
            missing.append(word);
        }
    }
    return missing;
}

size_t qHash(const ListingState& state, size_t seed) {
    return qHashMulti(seed, state.title, state.subtitle, state.keywords, state.version);
}

QStringList changedFields(const ListingState& before, const ListingState& after) {
    QStringList fields;
    if (before.title != after.title) {
        fields.append(QStringLiteral("title"));
    }
    if (before.subtitle != after.subtitle) {
        fields.append(QStringLiteral("subtitle"));
    }
    if (before.keywords != after.keywords) {
        fields.append(QStringLiteral("keyword field"));
    }
    return fields;
}

} // namespace vantora
