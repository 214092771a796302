/*
 * Turns a classifier's judgment into JSON and back, hashes it, and maps a kind's text to its fixed
 * place. The two probability maps go through a pair of helpers of their own, which are public so
 * that stored records can use the same form. Reading either gives a complete judgment or ends in
 * an exception, since the values are decoded before the struct is handed back.
 */
#include "model/Judgment.h"

#include <array>

#include <QHashFunctions>

#include "model/ValueHashing.h"
#include "platform/JsonDecode.h"

namespace vantora {

namespace {

// The key becomes part of the error label, so a bad value is reported as, for example, option
// "unrelated" of key "kindProbabilities".
QMap<QString, double> requireProbabilities(const QJsonObject& object, const QString& key) {
    return Judgment::probabilitiesFromJson(requireObject(object, key),
                                           QStringLiteral("key \"%1\"").arg(key));
}

} // namespace

QJsonObject Judgment::toJson() const {
    QJsonObject object{
        {QStringLiteral("intent"), intent},
        {QStringLiteral("realism"), realism},
        {QStringLiteral("realismProbabilities"), probabilitiesToJson(realismProbabilities)},
        {QStringLiteral("realismConfidence"), realismConfidence},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("kindProbabilities"), probabilitiesToJson(kindProbabilities)},
        {QStringLiteral("kindConfidence"), kindConfidence},
        {QStringLiteral("judge"), judge},
    };
    // Leaving the key out, rather than writing 0, keeps an absent fit apart from a fit of 0 when
    // fromJson() reads the object back.
    if (serpFit) {
        object.insert(QStringLiteral("serpFit"), *serpFit);
    }
    if (inputTokens) {
        object.insert(QStringLiteral("inputTokens"), *inputTokens);
    }
    return object;
}

Judgment Judgment::fromJson(const QJsonObject& object) {
    // The values fill the struct by position, so their order has to follow the field declarations;
    // swapping two doubles such as intent and realism would still compile. They are evaluated from
    // top to bottom, so with several bad keys the first one here decides the error.
    return Judgment{
        requireDouble(object, QStringLiteral("intent")),
        optionalDouble(object, QStringLiteral("serpFit")),
        requireDouble(object, QStringLiteral("realism")),
        requireProbabilities(object, QStringLiteral("realismProbabilities")),
        requireDouble(object, QStringLiteral("realismConfidence")),
        requireString(object, QStringLiteral("kind")),
        requireProbabilities(object, QStringLiteral("kindProbabilities")),
        requireDouble(object, QStringLiteral("kindConfidence")),
        requireString(object, QStringLiteral("judge")),
        optionalInt(object, QStringLiteral("inputTokens")),
    };
}

QJsonObject Judgment::probabilitiesToJson(const QMap<QString, double>& probabilities) {
    QJsonObject object;
    for (auto it = probabilities.cbegin(); it != probabilities.cend(); ++it) {
        object.insert(it.key(), it.value());
    }
    return object;
}

QMap<QString, double> Judgment::probabilitiesFromJson(const QJsonObject& object,
                                                      const QString& what) {
    QMap<QString, double> probabilities;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A null has to be caught before decodeDouble(): {"a": 0.7, "b": null} gives a map holding
        // only "a", while a text value for "b" throws.
        if (it.value().isNull()) {
            continue;
        }
        probabilities.insert(
            it.key(),
            decodeDouble(it.value(), QStringLiteral("option \"%1\" of %2").arg(it.key(), what)));
    }
    return probabilities;
}

// Each step takes the previous result as its seed, so the order of the fields is part of the hash.
// The fields are the ones the defaulted equality compares; hashing something that equality ignores
// would let equal judgments hash apart.
size_t qHash(const Judgment& judgment, size_t seed) {
    seed = ValueHashing::combine(seed, judgment.intent);
    seed = ValueHashing::combine(seed, judgment.serpFit);
    seed = ValueHashing::combine(seed, judgment.realism);
    seed = ValueHashing::combine(seed, judgment.realismProbabilities);
    seed = ValueHashing::combine(seed, judgment.realismConfidence);
    seed = qHashMulti(seed, judgment.kind);
    seed = ValueHashing::combine(seed, judgment.kindProbabilities);
    seed = ValueHashing::combine(seed, judgment.kindConfidence);
    seed = qHashMulti(seed, judgment.judge);
    return ValueHashing::combine(seed, judgment.inputTokens);
}

int keywordKindIndex(const QString& kind) {
    // A kind's position here is the number returned, so "generic_category" gives 1; reordering the
    // entries changes what callers sort and index by.
    static const std::array<QString, 5> kinds = {
        QStringLiteral("competitor_or_brand"),
        QStringLiteral("generic_category"),
        QStringLiteral("specific_need_or_feature"),
        QStringLiteral("occasion_or_audience"),
        QStringLiteral("unrelated"),
    };
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        if (kinds[index] == kind) {
            return int(index);
        }
    }
    // One past the last position, so an unknown or empty kind gives 5 and a table indexed by the
    // result needs six slots.
    return int(kinds.size());
}

} // namespace vantora
