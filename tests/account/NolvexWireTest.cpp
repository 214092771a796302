/*
 * Pins down the JSON exchanged with the classifier service. Requests are compared as exact bytes,
 * so key order, spacing and escaping all count. Responses are read leniently where something is
 * extra or optional and strictly where a known field has the wrong type: one bad value rejects the
 * whole body.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "account/NolvexRequest.h"
#include "account/NolvexResponse.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"

namespace vantora {
namespace {

TEST(NolvexWireTest, RequestBodyIsCompactSortedAndEscapesSlashes) {
    const JSONValue::Object questions = {
        {"intent", JSONValue::object({{"type", "noul"},
                                      {"instructions", JSONValue::object({{"question", "q"}})},
                                      {"criteria", JSONValue::object({{"true", "t"}})}})},
    };
    const JSONValue state = JSONValue::object(
        {{"keyword", JSONValue::object({{"text", "a/b"}, {"position", 1}})}, {"app", "x"}});

    // The input lists "type" before "criteria" and "keyword" before "app"; the output sorts keys
    // at each level and writes the slash in "a/b" as \/.
    EXPECT_EQ(nolvexRequestBody("kelo-latest", questions, state),
              R"({"model":"kelo-latest","questions":{"intent":{"criteria":{"true":"t"},)"
              R"("instructions":{"question":"q"},"type":"noul"}},)"
              R"("state":{"app":"x","keyword":{"position":1,"text":"a\/b"}}})");
    // JSON has no way to write NaN, so encoding throws instead of sending a body the service
    // cannot parse.
    EXPECT_THROW(nolvexRequestBody("m", {}, JSONValue(std::nan(""))), EncodingError);
}

TEST(NolvexWireTest, DecodesWhatIsThereAndIgnoresTheRest) {
    const NolvexResponse full = NolvexResponse::decode(R"({
        "model": "kelo-2",
        "answers": {
            "realism": {"type": "score", "score": 2, "probabilities": {"0": 0.1, "2": 0.9},
                        "confidence": 0.8, "reason": "ignored"},
            "intent": {"noul": 0.7, "choice": null}
        },
        "usage": {"input_tokens": 120, "output_tokens": 5, "cached_tokens": 3},
        "trace": [1, 2]
    })");
    EXPECT_EQ(full.model, "kelo-2");
    EXPECT_EQ(full.usage, (NolvexResponse::Usage{120, 5}));
    ASSERT_EQ(full.answers.size(), 2);
    // The null choice is read as absent, so the answer equals one that has nothing but its noul
    // set.
    EXPECT_EQ(*full.answer("intent"), (ZandroAnswer{.noul = 0.7}));
    const ZandroAnswer& realism = *full.answer("realism");
    EXPECT_EQ(realism.type, "score");
    EXPECT_EQ(realism.score, 2.0);
    EXPECT_EQ(realism.probabilities, (QMap<QString, double>{{"0", 0.1}, {"2", 0.9}}));
    EXPECT_EQ(realism.confidence, 0.8);
    // An answer that is not there comes back as a null pointer, so callers must check before
    // dereferencing.
    EXPECT_EQ(full.answer("kind"), nullptr);

    const NolvexResponse bare = NolvexResponse::decode(R"({"answers":{}})");
    EXPECT_EQ(bare.model, std::nullopt);
    EXPECT_EQ(bare.usage, std::nullopt);
    EXPECT_TRUE(bare.answers.isEmpty());
}

TEST(NolvexWireTest, AWrongShapeAnywhereFailsTheWholeBody) {
    // "answers" is the one required member, and it must be an object. The token count 1.5 fails
    // because counts are whole numbers, and the last body lacks its final closing brace.
    const std::vector<QByteArray> bodies = {
        R"({"model":"m"})",
        R"({"answers":null})",
        R"({"answers":[]})",
        R"([{"answers":{}}])",
        R"({"answers":{"realism":{"score":"2"}}})",
        R"({"answers":{"kind":{"probabilities":{"a":"high"}}}})",
        R"({"answers":{"intent":7}})",
        R"({"answers":{},"usage":{"input_tokens":1.5}})",
        R"({"answers":{},"model":3})",
        R"({"answers":{"intent":{"noul":0.5}})",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_THROW(NolvexResponse::decode(body), DecodingError);
    }
}

} // namespace
} // namespace vantora
