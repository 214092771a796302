/*
 * Hands the keyword field to a temporary KeywordPieces and returns its repair for the finding.
 */
#include "plan/MetadataTools.h"

#include "plan/KeywordPieces.h"

namespace vantora::MetadataTools {

std::optional<QString> fixedKeywords(const QString& keywords, const MetadataIssue& issue) {
    return KeywordPieces(keywords).fixed(issue);
}

} // namespace vantora::MetadataTools
