#include "analysis/RunRecords.h"

#include <cmath>

#include "platform/FiniteScore.h"
#include "platform/FailureText.h"

namespace vantora {

namespace {
// The price, 0.042 US dollars per million input tokens, as millionths of a dollar per thousand
// tokens, so the product stays a whole number; output tokens are not charged.
constexpr double kMicrodollarsPerThousandTokens = 42.0;
} // namespace

JSONValue keywordRecord(const ScoredKeyword& keyword) {
    return JSONValue::object({{QStringLiteral("text"), keyword.candidate.text},
                              {QStringLiteral("score"), oneDecimal(keyword.composite)},
                              {QStringLiteral("kind"), keyword.judgment.kind},
                              {QStringLiteral("src"), keyword.candidate.source}});
}

JSONValue kindsObject(const QHash<QString, double>& kinds) {
    JSONValue::Object object;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        object.insert(it.key(), it.value());
    }
    return JSONValue(std::move(object));
}

JSONValue failureRecord(const QString& keyword, const std::exception_ptr& error) {
    return JSONValue::object(
        {{QStringLiteral("keyword"), keyword}, {QStringLiteral("error"), failureText(error)}});
}

double estimatedCostUsd(qint64 inputTokens) {
    // Millionths of a dollar first: tokens × 42 / 1000 is exact up to the division, so a
    // price that falls on a half rounds the same way on every machine.
    const double millionths = double(inputTokens) * kMicrodollarsPerThousandTokens / 1000.0;
    return finiteScore(std::round(millionths) / 1'000'000.0);
}

double oneDecimal(double value) {
    return std::round(finiteScore(value) * 10.0) / 10.0;
}

} // namespace vantora
