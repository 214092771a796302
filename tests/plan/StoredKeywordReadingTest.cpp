/*
 * Compares StoredKeywordReading with KeywordResult on the same column bytes: search results,
 * origins and probability maps. No expected values are written down; the stored result is the
 * reference, so the test shows that the two readers agree, not what either returns. A new edge
 * case needs just one more text in the fitting list.
 */
#include <gtest/gtest.h>

#include "model/KeywordResult.h"
#include "plan/StoredKeywordReading.h"

namespace vantora {
namespace {

// The quick reading must read every column as the stored result itself does, broken ones too.
TEST(StoredKeywordReadingTest, ReadsEachColumnAsTheStoredResultDoes) {
    // The texts aim at places where two JSON readers may part: number spellings such as 1.0, 1e3
    // and 01, escapes, duplicate and extra keys, wrong types and trailing text. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so a reader going through double would round it.
    // The bytes C3 28 are not valid UTF-8.
    const QList<QByteArray> serps = {
        R"([{"appId":"1","name":"Streaks","genre":"Health","ratingCount":120}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1},{"appId":"2","name":"B","genre":"G","ratingCount":0}])",
        "[]",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1.5}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1.0}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1e3}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":9007199254740993}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":-0}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":01}])",
        R"( [ { "genre" : "G" , "ratingCount" : 3 , "name" : "Caf\u00e9" , "appId" : "1" } ] )",
        R"([{"appId":"1","name":"Café \"Quotes\" \/ \\ \t","genre":"G","ratingCount":2}])",
        "[{\"appId\":\"1\",\"name\":\"\xef\xbb\xbf\xc3\xa9\",\"genre\":\"G\",\"ratingCount\":2}]",
        "[{\"appId\":\"1\",\"name\":\"Bad \xc3\x28\",\"genre\":\"G\",\"ratingCount\":2}]",
        "[{\"appId\":\"1\",\"name\":\"Tab\there\",\"genre\":\"G\",\"ratingCount\":2}]",
        R"([{"appId":"1","name":"A","name":"B","genre":"G","ratingCount":1}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1,"extra":[1]}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1},])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1}] x)",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":"7"}])",
        R"([{"appId":"1","name":null,"genre":"G","ratingCount":1}])",
        R"([{"appId":"1","genre":"G","ratingCount":1}])",
        R"([{"appId":"1","name":"A","genre":"G","ratingCount":1},7])",
        R"({"appId":"1"})",
        "[1] [2]",
        "not json",
        "",
    };
    for (const QByteArray& json : serps) {
        // A fresh result for each text keeps an earlier column from showing through.
        KeywordResult stored;
        stored.setSerpJSON(json);
        EXPECT_EQ(StoredKeywordReading::serp(json), stored.serp()) << json.constData();
    }
    // A list with a member that is not a string must be treated alike by both, whether it is
    // dropped in part or as a whole.
    const QList<QByteArray> lists = {R"(["title:Acme","user"])", "[]", R"(["a",1])", R"(["a",null])",
                                     R"("a")", "", "[,]"};
    for (const QByteArray& json : lists) {
        KeywordResult stored;
        stored.setOriginsJSON(json);
        EXPECT_EQ(StoredKeywordReading::origins(json), stored.origins()) << json.constData();
    }
    // 1e400 is too large for a double and 1e-400 too small, 0.30000000000000004 needs all its
    // digits to read back exactly, and NaN and .5 are not JSON numbers.
    const QList<QByteArray> maps = {R"({"3":0.6,"2":0.4})", R"({"3":null,"2":0.4})", "{}",
                                    R"({"a":1,"b":1e-7,"c":0.30000000000000004,"d":2.5E+2})",
                                    R"({"a":1e400})", R"({"a":1e-400})", R"({"a":-0.0})",
                                    R"({"a":0.5,"a":0.25})", R"({"a":.5})", R"({"a":0.5,})",
                                    R"({"a":NaN})", R"({"a":1}{})",
                                    R"({"3":"0.6"})", R"({"3":true,"2":0.4})", "[0.6]", "", "nope"};
    for (const QByteArray& json : maps) {
        KeywordResult stored;
        // One function reads both probability columns, so the same text goes into both and is
        // compared with both maps.
        stored.setKindProbsJSON(json);
        stored.setRealismProbsJSON(json);
        EXPECT_EQ(StoredKeywordReading::probabilities(json), stored.judgment().kindProbabilities)
            << json.constData();
        EXPECT_EQ(StoredKeywordReading::probabilities(json), stored.judgment().realismProbabilities)
            << json.constData();
    }
}

} // namespace
} // namespace vantora
