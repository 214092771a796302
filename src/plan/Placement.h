#pragma once

#include <QString>

namespace vantora {

// The placement texts that say where a judged search belongs in the listing. They are plain
// texts, not an enumeration: readers test the "title" and "keyword field" prefixes and the exact
// "review".
namespace Placement {

QString ownBrand();         // "own brand · already indexed by name"
QString competitorName();   // "skip · competitor name"
QString notOurSearcher();   // "skip · not our searcher"
QString titleCandidate();   // "title / subtitle candidate"
QString keywordField();     // "keyword field"
QString pairWithCategory(); // "keyword field · pair with a category word"
QString review();           // "review"
QString low();              // "low"

bool isTitle(const QString& placement);
bool isKeywordField(const QString& placement);
bool isReview(const QString& placement);

// Title, keyword field or review: a search the plan may use.
bool isUsable(const QString& placement);

} // namespace Placement

} // namespace vantora
