/*
 * Turns typed text into a plan of what to add, and words the sheet's hint, button title and
 * messages. of() does all the counting, and hint() and addTitle() only read its fields, so the two
 * agree on the numbers.
 */
#include "ui/keywords/AddSearchesTexts.h"

#include <algorithm>

#include "analysis/AnalysisSession.h"
#include "model/Storefront.h"
#include "ui/kit/ConjunctionList.h"

namespace vantora {

AddSearchesPlan AddSearchesPlan::of(const QString& text, const AnalysisRun& run) {
    AddSearchesPlan plan;
    plan.parsed = AnalysisSession::parseSearches(text);
    const QStringList fresh = AnalysisSession::newSearches(plan.parsed, run);
    // What newSearches() leaves out counts as held. With 25 parsed and 3 of them in the run, 22
    // are fresh: held is 3, capped is true and toAdd has the first 20.
    plan.held = plan.parsed.size() - fresh.size();
    plan.capped = fresh.size() > limit;
    // first() must not be asked for more than the list holds, hence the min().
    plan.toAdd = fresh.first(std::min(fresh.size(), limit));
    return plan;
}

QString AddSearchesPlan::hint() const {
    if (parsed.isEmpty()) {
        return QStringLiteral("Separate searches with commas or new lines.");
    }
    QStringList sentences;
    if (held == 1) {
        sentences.append(QStringLiteral("1 is already in this analysis."));
    } else if (held > 1) {
        sentences.append(QStringLiteral("%1 are already in this analysis.").arg(held));
    }
    if (capped) {
        sentences.append(QStringLiteral("Only the first %1 are added.").arg(limit));
    }
    if (toAdd.isEmpty()) {
        sentences.append(QStringLiteral("Nothing new to add."));
    } else if (toAdd.size() == 1) {
        sentences.append(QStringLiteral("1 search to add."));
    } else {
        sentences.append(QStringLiteral("%1 searches to add.").arg(toAdd.size()));
    }
    return sentences.join(u' ');
}

QString AddSearchesPlan::addTitle() const {
    // Also covers an empty plan, for which the title stays in the singular.
    if (toAdd.size() < 2) {
        return QStringLiteral("Add Search");
    }
    return QStringLiteral("Add %1 Searches").arg(toAdd.size());
}

QString addSearchesProblem(qsizetype added, const QStringList& failed) {
    QStringList quoted;
    for (const QString& search : failed) {
        quoted.append(QStringLiteral("“") + search + QStringLiteral("”"));
    }
    // arg() works on the first piece alone and the searches are joined on afterwards, so a "%1"
    // typed in a search stays as it is.
    return QStringLiteral("Added %1. Vantora couldn't judge ").arg(added) +
           conjunctionList(quoted) + QStringLiteral(". Try ") +
           (failed.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
           QStringLiteral(" again in a moment.");
}

QString addSearchesExplanation(const QString& brand, const QString& storefront) {
    return QStringLiteral("Vantora judges each one for ") + brand + QStringLiteral(" in ") +
           storefrontForCode(storefront).storefrontNameInSentence() +
           QStringLiteral(" and scores it alongside the rest. They come back in every later "
                          "analysis there.");
}

} // namespace vantora
