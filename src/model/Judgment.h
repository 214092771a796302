#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace vantora {

// The classifier's answers about one search.
struct Judgment {
    // That the search names the app's job, the problem it solves or its kind of product.
    double intent = 0;
    // Fit with the search's top results; absent when the search had none, so it was not asked.
    std::optional<double> serpFit;
    // On the classifier's realism levels, from no search query at all to the canonical phrase.
    double realism = 0;
    // Probability of each realism option; empty when the answer carried none.
    QMap<QString, double> realismProbabilities;
    // 0 when the answer carried none.
    double realismConfidence = 0;
    // "competitor_or_brand", "generic_category", "specific_need_or_feature",
    // "occasion_or_audience" or "unrelated".
    QString kind;
    QMap<QString, double> kindProbabilities;
    double kindConfidence = 0;
    // "kelo:" followed by the model name.
    QString judge;
    // Classifier input tokens spent on the search; absent when no count was reported.
    std::optional<qint64> inputTokens;

    // Keys are the field names; absent serpFit and inputTokens are left out.
    QJsonObject toJson() const;
    // Every key but "serpFit" and "inputTokens" is required; throws DecodingError.
    static Judgment fromJson(const QJsonObject& object);

    // A probability map as a JSON object from option to number. A number that is not finite is
    // written as null by the JSON writer, and a null reads back as a missing option, so one bad
    // probability never costs the others.
    static QJsonObject probabilitiesToJson(const QMap<QString, double>& probabilities);
    // Throws DecodingError when a value is neither a number nor null; `what` names the map.
    static QMap<QString, double> probabilitiesFromJson(const QJsonObject& object,
                                                       const QString& what);

    bool operator==(const Judgment& other) const = default;
};

size_t qHash(const Judgment& judgment, size_t seed = 0);

// The fixed place of a kind wherever kinds are sorted, counted or indexed: 0 to 4 for the five
// kinds in the order listed on Judgment::kind, 5 for any other text (compared exactly).
int keywordKindIndex(const QString& kind);

} // namespace vantora
