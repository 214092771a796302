/*
 * Checks which differences make snapshotMatches report that a stored listing no longer equals a
 * given locale and version. The three builders hold the same content, so their values must change
 * together or the unmodified case fails. The table edits one field per row, apart from the row for
 * locale and liveness, which changes both and still has to match.
 */
#include <gtest/gtest.h>

#include <functional>

#include "connect/ASCLocaleListing.h"
#include "connect/ASCVersionListing.h"
#include "connect/SnapshotMatch.h"
#include "model/ListingSnapshot.h"

namespace vantora {
using namespace Qt::StringLiterals;
namespace {

ListingSnapshot storedSnapshot() {
    return ListingSnapshot(QDateTime(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC), u"en-US"_s,
                           u"Tidewell"_s, u"Tides for sailors"_s, u"tide,moon"_s, u"Tide tables."_s,
                           u"New charts"_s, u"2.1"_s, u"PREPARE_FOR_SUBMISSION"_s, false);
}

ASCVersionListing sameVersion() {
    return ASCVersionListing{u"2.1"_s, u"PREPARE_FOR_SUBMISSION"_s, false, {}};
}

ASCLocaleListing sameLocale() {
    return ASCLocaleListing{u"en-US"_s,     u"Tidewell"_s,     u"Tides for sailors"_s,
                            u"tide,moon"_s, u"Tide tables."_s, u"New charts"_s};
}

TEST(SnapshotMatchTest, MatchesOnlyTheSameContent) {
    struct Case {
        const char* what;
        std::function<void(ASCLocaleListing&, ASCVersionListing&)> change;
        bool matches;
    };
    const Case cases[] = {
        {"same content", [](auto&, auto&) {}, true},
        {"locale and liveness take no part",
         [](ASCLocaleListing& l, ASCVersionListing& v) {
             // A match says nothing about the locale, so a caller has to pair a snapshot with the
             // right locale before comparing.
             l.locale = u"fr-FR"_s;
             v.isLive = true;
         },
         true},
        {"name case", [](ASCLocaleListing& l, auto&) { l.name = u"TideWell"_s; }, false},
        {"subtitle", [](ASCLocaleListing& l, auto&) { l.subtitle = u"Tides"_s; }, false},
        {"keyword field gained a trailing space",
         [](ASCLocaleListing& l, auto&) { l.keywords = u"tide,moon "_s; }, false},
        {"description", [](ASCLocaleListing& l, auto&) { l.description = u"Tables."_s; }, false},
        {"promotional text", [](ASCLocaleListing& l, auto&) { l.promotionalText.clear(); }, false},
        {"version", [](auto&, ASCVersionListing& v) { v.versionString = u"2.2"_s; }, false},
        {"state", [](auto&, ASCVersionListing& v) { v.state = u"READY_FOR_SALE"_s; }, false},
    };
    for (const Case& c : cases) {
        // Built afresh for each case so that one row's edit can't leak into the next.
        ASCLocaleListing locale = sameLocale();
        ASCVersionListing version = sameVersion();
        c.change(locale, version);
        EXPECT_EQ(snapshotMatches(storedSnapshot(), locale, version), c.matches) << c.what;
    }

    // Composed and decomposed accents are one text.
    ListingSnapshot accented = storedSnapshot();
    // The accented letter is one code unit here and two below, so the names are 4 and 5 units long
    // and a plain comparison would call them different. Case and a trailing space still count, as
    // the table shows.
    accented.setName(u"Caf\u00E9"_s);
    ASCLocaleListing decomposed = sameLocale();
    decomposed.name = u"Cafe\u0301"_s;
    EXPECT_TRUE(snapshotMatches(accented, decomposed, sameVersion()));
}

} // namespace
} // namespace vantora
