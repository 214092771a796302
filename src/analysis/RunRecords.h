#pragma once

#include <exception>

#include <QHash>
#include <QString>

#include "model/JSONValue.h"
#include "model/ScoredKeyword.h"

namespace vantora {

// The JSON records a keyword analysis writes into its meta object.

// {"text", "score" (the composite to one decimal, halves away from zero), "kind", "src"}.
JSONValue keywordRecord(const ScoredKeyword& keyword);

// App id to same-kind value.
JSONValue kindsObject(const QHash<QString, double>& kinds);

// {"keyword", "error"} of a search whose judging failed.
JSONValue failureRecord(const QString& keyword, const std::exception_ptr& error);

// The classifier's price for that many input tokens, in US dollars to six decimals.
double estimatedCostUsd(qint64 inputTokens);

// A number to one decimal, halves away from zero; not finite counts as 0.
double oneDecimal(double value);

} // namespace vantora
