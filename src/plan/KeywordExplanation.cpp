/*
 * Turns a row's placement and classifier scores into fixed English sentences. Both entry points
 * first clean the scores with scoresOf and then take the reason from reasonOf, so a headline
 * always equals the `why` of the full explanation. The full form adds the searcher, store, phrase
 * and type sentences, each chosen by its own thresholds. Where the search belongs comes from the
 * placement alone, not from the scores.
 */
#include "plan/KeywordExplanation.h"

#include <cmath>

#include <QHashFunctions>
#include <QStringList>

#include "model/Judgment.h"
#include "platform/FiniteScore.h"
#include "plan/Placement.h"
#include "plan/TextRules.h"
#include "platform/CNumber.h"

namespace vantora {

namespace {

// The highest kind index the sentences tell apart; scoresOf caps larger ones to it, and
// typeSentence words it in its default branch.
constexpr int kUnrelated = 4;

// A placement that none of the three tests recognises, an empty one included, counts as a weak
// fit.
UseIn useInOf(const QString& placement) {
    if (Placement::isTitle(placement)) {
        return UseIn::title;
    }
    if (Placement::isKeywordField(placement)) {
        return UseIn::keywordField;
    }
    if (Placement::isReview(placement)) {
        return UseIn::consider;
    }
    return UseIn::weakFit;
}

// The thresholds test the unrounded intent, highest first, so the printed percentage can look one
// band higher: 0.598 prints as 60% but still reads "About half".
QString searcherSentence(double intent) {
    const QString percent = percentText(intent);
    if (intent >= 0.6) {
        return QStringLiteral("Most people searching this want an app like yours (%1).")
            .arg(percent);
    }
    if (intent >= 0.4) {
        return QStringLiteral(
                   "About half of the people searching this want an app like yours (%1).")
            .arg(percent);
    }
    if (intent >= 0.2) {
        return QStringLiteral("Few of the people searching this want an app like yours (%1).")
            .arg(percent);
    }
    return QStringLiteral("People searching this want something else (%1).").arg(percent);
}

// An absent fit means there are no results to describe, which differs from a fit of 0. Only a fit
// below 0.4 uses the names in `serp`.
QString storeSentence(std::optional<double> serpFit, const QList<SerpEntry>& serp) {
    if (!serpFit) {
        return QStringLiteral("Top results were not fetched for this one.");
    }
    const QString percent = percentText(*serpFit);
    if (*serpFit >= 0.6) {
        return QStringLiteral("The store already ranks your kind of app here (%1).").arg(percent);
    }
    if (*serpFit >= 0.4) {
        return QStringLiteral("The store shows a mix of your kind of app and others (%1).")
            .arg(percent);
    }
    // Both values go in through one arg call, which replaces the markers in a single pass; with
    // chained calls, a "%2" inside an app name would be taken for a marker.
    return QStringLiteral("The store shows %1 here, not your kind of app (%2).")
        .arg(topResultNames(serp, 3), percent);
}

QString phraseSentence(double realism) {
    if (realism >= 2) {
        return QStringLiteral("A phrase people really type into search.");
    }
    if (realism >= 1) {
        return QStringLiteral("Awkward phrasing; people tend to type a shorter form.");
    }
    return QStringLiteral("Not something people type into the search box.");
}

QString typeSentence(int kind) {
    switch (kind) {
    case 0:
        return QStringLiteral("A competitor's name. Apple will not rank you for it and it can get "
                              "a submission rejected.");
    case 1:
        return QStringLiteral(
            "A category word. Category words belong in the title or subtitle, where they weigh "
            "most.");
    case 2:
        return QStringLiteral("A specific need. Needs belong in the keyword field.");
    case 3:
        return QStringLiteral(
            "An occasion or audience. Pair it with a category word in the keyword field.");
    default:
        return QStringLiteral("Off-topic for your app.");
    }
}

struct Reason {
    QString why;
    WeakReason code;
};

// The fallback once reasonOf has ruled out the stronger reasons. An intent of 0.4 or more
// therefore arrives here with a fit of at least 0.35 or none, which is why the last branches can
// speak of a mix: intent 0.7 with fit 0.5 gives "but Apple shows a mix of apps".
Reason weakFitReason(double intent, std::optional<double> serpFit) {
    const auto reason = [](const char16_t* why) {
        return Reason{QString::fromUtf16(why), WeakReason::weakFit};
    };
    if (intent < 0.4) {
        return reason(u"Few searchers want it.");
    }
    if (intent >= 0.6) {
        if (!serpFit) {
            return reason(u"Searchers want it.");
        }
        if (*serpFit >= 0.6) {
            return reason(u"Searchers want it, and Apple already shows apps like yours.");
        }
        return reason(u"Searchers want it, but Apple shows a mix of apps.");
    }
    if (!serpFit) {
        return reason(u"About half of searchers want it.");
    }
    if (*serpFit >= 0.6) {
        return reason(u"About half of searchers want it, and Apple already shows apps like yours.");
    }
    return reason(u"About half of searchers want it, and Apple shows a mix of apps.");
}

// The top results are decoded only for the one reason that names them: a plan explains
// hundreds of searches, and most of their stored results are never read.
Reason reasonOf(int kind, bool ownBrand, double intent, std::optional<double> serpFit,
                double realism, const SerpList& serp) {
    // The first matching check wins, so their order is the priority of the reasons. Intent 0.5,
    // realism 0 and fit 0.1 give "Not a phrase people type", although the store check further down
    // would match as well.
    const QString ownName = QStringLiteral("Your own name. You are already indexed for it.");
    if (kind == 0) {
        return ownBrand
                   ? Reason{ownName, WeakReason::ownBrand}
                   : Reason{QStringLiteral("A competitor's name."), WeakReason::competitorName};
    }
    if (ownBrand) {
        return {ownName, WeakReason::ownBrand};
    }
    if (kind == kUnrelated || intent < 0.2) {
        return {QStringLiteral("Searchers want something else."), WeakReason::offTopic};
    }
    if (realism < 1) {
        return {QStringLiteral("Not a phrase people type."), WeakReason::notAPhrase};
    }
    // An absent fit skips this check. Both bounds matter: intent 0.5 with fit 0.34 names the top
    // results, while fit 0.35 goes on to weakFitReason.
    if (serpFit && *serpFit < 0.35 && intent >= 0.35) {
        return {QStringLiteral("Searchers want it, but the store shows %1 here.")
                    .arg(topResultNames(serp.entries(), 3)),
                WeakReason::storeDisagrees};
    }
    return weakFitReason(intent, serpFit);
}

// The row's scores as the sentences read them.
struct Scores {
    int kind;
    double intent;
    double realism;
    // Empty when the row has no store fit; the sentences then make no claim about the store's
    // results.
    std::optional<double> serpFit;
};

Scores scoresOf(const KeywordRow& row) {
    // Every threshold below relies on finite scores, since a NaN would fail each comparison and
    // slip past checks such as `intent < 0.2`.
    Scores scores{std::min(keywordKindIndex(row.kind), kUnrelated), finiteScore(row.intent),
                  finiteScore(row.realism), std::nullopt};
    // A missing fit stays missing, but one that is present and not finite becomes 0 and so reads
    // as a store that shows other apps.
    if (row.serpFit) {
        scores.serpFit = finiteScore(*row.serpFit);
    }
    return scores;
}

Reason reasonOf(const KeywordRow& row, const Scores& scores) {
    return reasonOf(scores.kind, row.ownBrand, scores.intent, scores.serpFit, scores.realism,
                    row.serp);
}

} // namespace

QString KeywordExplanation::headline(const KeywordRow& row) {
    return reasonOf(row, scoresOf(row)).why;
}

KeywordExplanation KeywordExplanation::sentences(const KeywordRow& row) {
    const Scores scores = scoresOf(row);
    const int kind = scores.kind;
    const double intent = scores.intent;
    const double realism = scores.realism;
    const std::optional<double> serpFit = scores.serpFit;

    const Reason reason = reasonOf(row, scores);
    KeywordExplanation explanation;
    explanation.useIn = useInOf(row.placement);
    explanation.why = reason.why;
    explanation.searcher = searcherSentence(intent);
    // Decodes the stored results on every call, whatever the fit, which is the cost that headline
    // avoids for most rows.
    explanation.store = storeSentence(serpFit, row.serp.entries());
    explanation.phrase = phraseSentence(realism);
    explanation.type = typeSentence(kind);
    // The reason sentence is kept for every placement, its code only for a weak fit; elsewhere
    // `weakReason` stays empty.
    if (explanation.useIn == UseIn::weakFit) {
        explanation.weakReason = reason.code;
    }
    return explanation;
}

size_t qHash(const KeywordExplanation& explanation, size_t seed) {
    seed = qHashMulti(seed, explanation.useIn, explanation.why, explanation.searcher,
                      explanation.store, explanation.phrase, explanation.type);
    // The flag hashed first keeps an absent reason apart from a present one. Every field that
    // operator== compares takes part, so a new field belongs here too.
    return explanation.weakReason ? qHashMulti(seed, true, *explanation.weakReason)
                                  : qHashMulti(seed, false);
}

// The outer finiteScore catches overflow in the multiplication: 1e307 is finite, but a hundred
// times it is infinite and prints as "0%".
QString percentText(double fraction) {
    // Adding 0.0 keeps a value that rounds to -0 from printing a minus sign.
    const double whole = finiteScore(std::round(finiteScore(fraction) * 100)) + 0.0;
    return CNumber::fixed(whole, 0) + u'%';
}

// A limit of 0 or less takes no names, so it gives "other apps" just as an empty list does.
QString topResultNames(const QList<SerpEntry>& serp, qsizetype limit) {
    QStringList names;
    for (qsizetype index = 0; index < serp.size() && index < limit; ++index) {
        names.append(TextRules::splitTitle(serp[index].name).head);
    }
    if (names.isEmpty()) {
        return QStringLiteral("other apps");
    }
    if (names.size() == 1) {
        return names.first();
    }
    // Taking the last name off first leaves the commas to the others: A, B and C become "A, B",
    // then " and ", then "C"; with two names the join adds no comma.
    const QString last = names.takeLast();
    return names.join(u", ") + QStringLiteral(" and ") + last;
}

} // namespace vantora
