/*
 * Turns the evidence gathered from search suggestions into JSON and back, and into a popularity
 * estimate. The estimate starts from how early and how high the search was suggested, takes off
 * points for a short suggestion list, then adds some for a much rated first app and for one
 * storefront. Names and searches are compared after the same folding, so case, accents and extra
 * spaces do not decide a match.
 */
#include "scoring/PopularitySignals.h"

#include <algorithm>
#include <cmath>

#include "platform/FiniteScore.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/OptionalJsonFields.h"
#include "platform/TextForms.h"

namespace vantora {

QJsonObject PopularitySignals::toJson() const {
    QJsonObject object{
        {QStringLiteral("term"), term},
        {QStringLiteral("nFull"), nFull},
        {QStringLiteral("date"), date},
    };
    insertPresent(object, QStringLiteral("minPrefix"), minPrefix);
    insertPresent(object, QStringLiteral("posMin"), posMin);
    insertPresent(object, QStringLiteral("posFull"), posFull);
    insertPresent(object, QStringLiteral("posWord"), posWord);
    insertPresent(object, QStringLiteral("posWordSpace"), posWordSpace);
    return object;
}

PopularitySignals PopularitySignals::fromJson(const QJsonObject& object) {
    PopularitySignals result;
    result.term = requireString(object, QStringLiteral("term"));
    result.minPrefix = optionalInt(object, QStringLiteral("minPrefix"));
    result.posMin = optionalInt(object, QStringLiteral("posMin"));
    result.posFull = optionalInt(object, QStringLiteral("posFull"));
    result.nFull = requireInt(object, QStringLiteral("nFull"));
    result.posWord = optionalInt(object, QStringLiteral("posWord"));
    result.posWordSpace = optionalInt(object, QStringLiteral("posWordSpace"));
    result.date = requireString(object, QStringLiteral("date"));
    return result;
}

QByteArray PopularitySignals::encode() const {
    return JsonWriter::write(toJson());
}

PopularitySignals PopularitySignals::decode(const QByteArray& json) {
    return fromJson(parseJsonObject(json));
}

QString matchingForm(const QString& text) {
    return TextForms::collapseWhitespace(TextForms::fold(text));
}

bool nameStartsWithTerm(const QString& name, const QString& term) {
    const QString n = matchingForm(name);
    const QString t = matchingForm(term);
    // An empty search would equal an empty name and match one that opens with a colon, so it
    // matches nothing.
    if (t.isEmpty()) {
        return false;
    }
    if (n == t) {
        return true;
    }
    // The follower makes the match end where a phrase ends: "notes" matches "Notes: Daily" but not
    // "Notesy".
    for (const QString& follower :
         {QStringLiteral(" "), QStringLiteral(":"), QStringLiteral(" -"), QStringLiteral(" –")}) {
        if (n.startsWith(t + follower)) {
            return true;
        }
    }
    return false;
}

int estimatePopularity(const PopularitySignals& evidence, const std::optional<SearchTop>& top,
                       const std::optional<QString>& storefront) {
    // A search without a known prefix counts as needing one character more than it has, so "notes"
    // gets 6.
    const double length = evidence.minPrefix
                              ? double(*evidence.minPrefix)
                              : double(TextForms::graphemeCount(evidence.term)) + 1.0;
    // The first three characters cost 7.54 each and later ones 1.21: a length of 2 gives 62.49, a
    // length of 5 gives 52.53.
    const double base =
        (std::max(length - 3.0, 0.0) * -1.21 + std::min(length, 3.0) * -7.54) + 77.57;
    const double missing = std::max(10.0 - double(evidence.nFull), 0.0);
    // Position 0 costs nothing and position 9 costs 7.34. With no position and 4 suggestions,
    // missing is 6, so this takes off 12.31 and the next step 5.88 more.
    const double placement = evidence.posMin ? std::log10(double(*evidence.posMin) + 1.0) * -7.34
                                             : missing * -1.03 + -6.13;
    double x = (base + placement) + missing * -0.98;
    if (top && !top->entries.isEmpty()) {
        const SearchTop::Entry& first = top->entries.first();
        // Negative counts become 0, and adding 1 keeps the logarithm defined. 999,999 ratings give
        // 6, worth 6.26 points, and 5.32 more if the name opens with the search.
        const double r = std::log10(double(std::max<qint64>(first.ratings, 0)) + 1.0);
        x = x + std::max(r - 5.0, 0.0) * 6.26;
        if (nameStartsWithTerm(first.name, evidence.term) && r - 3.0 >= 0.0) {
            x = x + std::min(r - 3.0, 1.0) * 5.32;
        }
    }
    if (storefront && storefront->toLower() == QStringLiteral("br")) {
        x = x + 1.03;
    }
    // A position no list can have (a damaged record) makes x infinite or not a number; such an
    // estimate counts as 0 and so ends at the floor.
    x = finiteScore(x);
    if (x < 5.0) {
        return 5;
    }
    return int(std::round(std::min(x, 100.0)));
}

} // namespace vantora
