/*
 * Builds the placement texts and recognises them again by case-sensitive comparison, prefix or
 * whole, so rewording the start of a title or keyword field text here means changing its test too.
 */
#include "plan/Placement.h"

namespace vantora::Placement {

QString ownBrand() {
    return QStringLiteral("own brand · already indexed by name");
}

QString competitorName() {
    return QStringLiteral("skip · competitor name");
}

QString notOurSearcher() {
    return QStringLiteral("skip · not our searcher");
}

QString titleCandidate() {
    return QStringLiteral("title / subtitle candidate");
}

QString keywordField() {
    return QStringLiteral("keyword field");
}

QString pairWithCategory() {
    return QStringLiteral("keyword field · pair with a category word");
}

QString review() {
    return QStringLiteral("review");
}

QString low() {
    return QStringLiteral("low");
}

bool isTitle(const QString& placement) {
    return placement.startsWith(u"title");
}

// The prefix also matches the text that asks for a category word, so both keyword field placements
// pass.
bool isKeywordField(const QString& placement) {
    return placement.startsWith(u"keyword field");
}

bool isReview(const QString& placement) {
    return placement == u"review";
}

bool isUsable(const QString& placement) {
    return isTitle(placement) || isKeywordField(placement) || isReview(placement);
}

} // namespace vantora::Placement
