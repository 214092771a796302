#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "plan/LocaleChange.h"
#include "plan/MetadataField.h"
#include "plan/MetadataIssue.h"
#include "plan/MetadataValidation.h"

namespace vantora {

// The App Store's rules for a listing's title, subtitle and keyword field: limits, comma use,
// repeated and plural words. Pure functions, safe from any thread; no input is rejected.
namespace MetadataTools {

// Checks every given field; an absent field is neither checked nor counted, an empty one is
// checked and counted as 0. Findings come as too-long ones, comma ones, then repeats and
// plurals in the order their words occur.
MetadataValidation validateFields(const std::optional<QString>& name,
                                  const std::optional<QString>& subtitle,
                                  const std::optional<QString>& keywords);

// Checks a proposed change merged over the locale's live fields and keeps only what concerns
// the change: findings on the fields it sets, and repeats or plurals in later fields that the
// change may have caused.
MetadataValidation validateMetadata(const LocaleChange& change, const QString& liveName,
                                    const QString& liveSubtitle, const QString& liveKeywords);

// The seven rule sentences given to assistants, in their fixed order.
const QStringList& metadataRulesText();

// Spaces after commas and empty entries in a keyword field.
QList<MetadataIssue> commaRules(const QString& keywords);

// Words repeated across the given fields (or within the keyword field) and plurals of words
// already present; entries without a value are skipped.
QList<MetadataIssue>
repeatRules(const QList<std::pair<MetadataField, std::optional<QString>>>& entries);

// The keyword field repaired as a finding suggests, or absent when the finding has no repair
// (any finding on the title or subtitle, a too-long one, or a word no entry holds).
std::optional<QString> fixedKeywords(const QString& keywords, const MetadataIssue& issue);

} // namespace MetadataTools

} // namespace vantora
