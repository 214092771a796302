/*
 * Tests the daily row type: how report text chooses a discovery source, how a row is written to
 * and read from JSON, how rows sort, and how they add up to totals. sampleRow() supplies the
 * filled row that the JSON and totals tests share. The expected values also pin the stored source
 * names and the exact decoding messages, so changing either breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/JsonDecode.h"
#include "reports/DailyMetric.h"
#include "reports/PeriodTotals.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

DailyMetric sampleRow() {
    return DailyMetric{{q("2025-02-03"), q("us"), DiscoverySource::search},
                       {100, 40, 7, 2, 12.5, 3, 2, 1, 4.25, 5, 2, 1}};
}

// Report names ignore case but must match in full: a trailing space or an extra word already gives
// other, as does unknown or empty text.
TEST(DailyMetricTest, ReportNamesMapToSourcesCaseInsensitivelyAndWhole) {
    const std::pair<const char*, DiscoverySource> cases[] = {
        {"App Store Search", DiscoverySource::search},
        {"aPP sTORE sEARCH", DiscoverySource::search},
        {"App Store Search ", DiscoverySource::other},
        {"App Store Browse", DiscoverySource::browse},
        {"App Referrer", DiscoverySource::appReferrer},
        {"WEB REFERRER", DiscoverySource::webReferrer},
        {"Web Referrer Extra", DiscoverySource::other},
        {"", DiscoverySource::other},
        {"Institutional Purchase", DiscoverySource::other},
    };
    for (const auto& [text, source] : cases) {
        EXPECT_EQ(discoverySourceFromReportName(q(text)), source) << text;
    }
    for (const DiscoverySource source : allDiscoverySources) {
        EXPECT_EQ(discoverySourceFromRawValue(rawValue(source)), source);
    }
    // Stored raw values are case sensitive, unlike report names, and an unknown one gives no value
    // instead of falling back to other.
    EXPECT_FALSE(discoverySourceFromRawValue(q("Search")));
}

// What decides is whether the column is present, not whether it has text. A record with neither
// column gets other.
TEST(DailyMetricTest, RowsTakeTheirSourceFromTheFirstSourceColumnTheyHave) {
    const QString sourceType = q("Source Type");
    const QString downloadSourceType = q("App Download Source Type");
    const std::pair<ReportRecord, DiscoverySource> cases[] = {
        {{{sourceType, q("App Store Browse")}}, DiscoverySource::browse},
        {{{downloadSourceType, q("Web referrer")}}, DiscoverySource::webReferrer},
        // An empty "Source Type" still wins over the other column.
        {{{sourceType, q("")}, {downloadSourceType, q("App Store Search")}},
         DiscoverySource::other},
        {{{q("Territory"), q("US")}}, DiscoverySource::other},
    };
    for (const auto& [record, source] : cases) {
        EXPECT_EQ(discoverySourceOfRecord(record), source)
            << record.keys().join(u',').toStdString();
    }
}

TEST(DailyMetricTest, RowsRoundTripAndDecodeStrictly) {
    const DailyMetric row = sampleRow();
    const QJsonObject json = row.toJson();
    // Three key fields (date, territory, source) and twelve figures make 15 keys.
    EXPECT_EQ(json.size(), 15);
    EXPECT_EQ(json.value(u"source").toString(), q("search"));
    EXPECT_EQ(DailyMetric::fromJson(json), row);

    // A key the decoder doesn't know is ignored, so strictness covers just the keys a row needs.
    QJsonObject extra = json;
    extra.insert(QStringLiteral("unknown"), 1);
    EXPECT_EQ(DailyMetric::fromJson(extra), row);

    struct Broken {
        const char* key;
        QJsonValue value;
        const char* message;
    };
    const Broken broken[] = {
        {"pageViews", QJsonValue(QJsonValue::Undefined), "Missing value for key \"pageViews\"."},
        {"source", q("Search"), "Unknown discovery source \"Search\"."},
        {"impressions", q("100"), "Expected a whole number for key \"impressions\" but found a string."},
        {"payers", 1.5, "Expected a whole number for key \"payers\" but found 1.5."},
        {"proceeds", QJsonValue(), "Missing value for key \"proceeds\"."},
        {"date", 20240101, "Expected a string for key \"date\" but found a number."},
    };
    // Each case starts again from the valid object, so one key is wrong at a time and the message
    // can be tied to it.
    for (const Broken& c : broken) {
        QJsonObject object = json;
        // Undefined marks a key to take out, while a null value is stored under its key. Both must
        // give the "Missing value" message.
        if (c.value.isUndefined()) {
            object.remove(QLatin1String(c.key));
        } else {
            object.insert(QLatin1String(c.key), c.value);
        }
        try {
            DailyMetric::fromJson(object);
            // Reached only when decoding returns normally. An exception of another type passes the
            // catch below, and the test framework reports it as a failure.
            ADD_FAILURE() << c.key;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.key;
        }
    }
}

TEST(DailyMetricTest, RowsSortByDateTerritoryAndSourceText) {
    QList<DailyMetric> rows;
    for (const DiscoverySource source : allDiscoverySources) {
        DailyMetric row;
        row.date = q("2025-02-03");
        row.territory = q("br");
        row.source = source;
        rows.append(row);
    }
    // Its territory "zz" would come last, so finding this row first shows that the date is
    // compared before the territory. Its source isn't set and is expected to be other.
    DailyMetric earlier;
    earlier.date = q("2025-02-02");
    earlier.territory = q("zz");
    rows.append(earlier);
    // Copies a row whose source is search. It must still sort before "br appReferrer", because
    // territory is compared before source.
    DailyMetric otherStorefront = rows.first();
    otherStorefront.territory = q("ar");
    rows.append(otherStorefront);
    std::sort(rows.begin(), rows.end(), dailyMetricLess);

    QStringList order;
    for (const DailyMetric& row : rows) {
        // Shortens each row to the last digit of its day, its territory and its source text:
        // 2025-02-02 in "zz" becomes "2 zz other". The sources come out alphabetically by that
        // text.
        order.append(row.date.right(1) + u' ' + row.territory + u' ' + rawValue(row.source));
    }
    EXPECT_EQ(order, (QStringList{q("2 zz other"), q("3 ar search"), q("3 br appReferrer"),
                                  q("3 br browse"), q("3 br other"), q("3 br search"),
                                  q("3 br webReferrer")}));
}

TEST(DailyMetricTest, TotalsAddEveryFigure) {
    PeriodTotals totals;
    // New totals must already equal zeroed ones, or the first add() would build on leftover
    // values.
    EXPECT_EQ(totals, PeriodTotals{});
    totals.add(sampleRow());
    totals.add(sampleRow());
    // Two equal rows double each figure. 12.5 and 4.25 and their doubles are exact in binary, so
    // plain equality holds for the fractions too.
    EXPECT_EQ(totals, (PeriodTotals{{200, 80, 14, 4, 25.0, 6, 4, 2, 8.5, 10, 4, 2}}));
}

} // namespace
} // namespace vantora
