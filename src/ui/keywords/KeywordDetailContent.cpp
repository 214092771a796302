/*
 * Reduces one keyword row to plain, comparable values for display, in two steps.
 * KeywordDetailInputs::gather first collects what the run, the app and the stores hold into one
 * struct; KeywordDetailContent::build then works from that struct alone, without being handed a
 * store. File-local helpers choose between the live top list and the results saved with the run,
 * and the free functions at the end turn kinds, verdicts, word placement and origin tags into
 * display text.
 */
#include "ui/keywords/KeywordDetailContent.h"

#include <QLocale>

#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "model/AnalysisRun.h"
#include "model/Judgment.h"
#include "model/Listing.h"
#include "model/Storefront.h"
#include "ui/keywords/KeywordFieldMemo.h"
#include "model/TrackedApp.h"
#include "plan/KeywordExplanation.h"
#include "plan/NameKey.h"
#include "plan/Packer.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"
#include "tracking/RankTracker.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/kit/ShortDayText.h"
#include "ui/domain/PublishHistoryTexts.h"

namespace vantora {

namespace {

// The texts of the origins that carry the prefix, in origin order, prefix removed.
QStringList keywordDetailTagged(const QStringList& origins, const QString& prefix) {
    QStringList texts;
    for (const QString& origin : origins) {
        if (origin.startsWith(prefix)) {
            // With the six-character prefix "title:", the tag "title:Notes" gives "Notes". The
            // match is case-sensitive, and a tag that is nothing but the prefix adds an empty
            // text.
            texts.append(origin.mid(prefix.size()));
        }
    }
    return texts;
}

QString keywordDetailRatings(qint64 count) {
    // Digits are grouped by the default locale: under US English 1234 reads "1,234 ratings".
    return QLocale().toString(count) + QStringLiteral(" ratings");
}

AppInfoRowContent keywordDetailAppRow(const AppInfoRow& row,
                                      const QHash<QString, AppInfo>& infos) {
    const auto found = infos.constFind(row.id);
    // An app without stored facts still gets its row; content() is then handed nullopt instead of
    // an AppInfo.
    return row.content(found == infos.cend() ? std::nullopt : std::optional(*found));
}

// Tries three sources in turn: the live list if it has entries, then the results saved with the
// run, then a bare title. A live list that is present but empty falls through to the saved results
// here, whereas keywordDetailTopAppIDs stops at it.
KeywordDetailContent::Top keywordDetailTop(const KeywordDetailInputs& inputs) {
    KeywordDetailContent::Top top;
    const QString storefrontName =
        storefrontForCode(inputs.storefront).storefrontNameInSentence();
    // Marks the user's own app among the results; other apps get no badge.
    const auto badge = [&inputs](const QString& id) {
        return id == inputs.appId ? std::optional(KindBadgeKind::you) : std::nullopt;
    };
    if (inputs.liveTop && !inputs.liveTop->entries.isEmpty()) {
        top.title = QStringLiteral("Who ranks for it in ") + storefrontName;
        top.info = QStringLiteral("The apps Apple showed first for this search on ") +
                   shortDayText(inputs.liveTop->date) + u'.';
        for (qsizetype index = 0; index < inputs.liveTop->entries.size(); ++index) {
            const SearchTop::Entry& entry = inputs.liveTop->entries[index];
            // Rank is the position in the list counted from 1, so the entry at index 0 is number
            // 1. This relies on the store keeping entries in the order Apple showed them.
            const AppInfoRow row{entry.id, entry.name, keywordDetailRatings(entry.ratings),
                                 std::nullopt, int(index + 1), badge(entry.id)};
            top.apps.append(keywordDetailAppRow(row, inputs.infos));
        }
        return top;
    }
    if (!inputs.row.serp.entries().isEmpty()) {
        top.title = QStringLiteral("Who ranks for it in ") + storefrontName;
        top.info =
            QStringLiteral("The apps Apple showed first for this search when Vantora found it, "
                           "on ") +
            PublishHistoryTexts::abbreviatedDate(inputs.runCreatedAt.toLocalTime().date(),
                                                 QLocale()) +
            QStringLiteral(". Today's results replace them once Vantora looks the search up.");
        const QList<SerpEntry>& serp = inputs.row.serp.entries();
        for (qsizetype index = 0; index < serp.size(); ++index) {
            const SerpEntry& entry = serp[index];
            // Saved entries also know the genre, so the detail line reads like "Games · 1,234
            // ratings", where a live entry has the ratings only.
            const AppInfoRow row{entry.appId, entry.name,
                                 entry.genre + QStringLiteral(" · ") +
                                     keywordDetailRatings(entry.ratingCount),
                                 std::nullopt, int(index + 1), badge(entry.appId)};
            top.apps.append(keywordDetailAppRow(row, inputs.infos));
        }
        return top;
    }
    // With no info and no apps, the title leaves out the storefront, and the pane puts its own
    // sentence in place of the rows.
    top.title = QStringLiteral("Who ranks for it");
    return top;
}

// Ids keep the order of the list. The pane compares this list with the one it last asked for, so a
// mere change of order counts as a new list.
QStringList keywordDetailTopAppIDs(const KeywordDetailInputs& inputs) {
    QStringList ids;
    if (inputs.liveTop) {
        for (const SearchTop::Entry& entry : inputs.liveTop->entries) {
            ids.append(entry.id);
        }
        return ids;
    }
    for (const SerpEntry& entry : inputs.row.serp.entries()) {
        ids.append(entry.appId);
    }
    return ids;
}

} // namespace

KeywordDetailInputs KeywordDetailInputs::gather(const KeywordRow& row,
                                                const QList<KeywordRow>& rows,
                                                const AnalysisRun& run, const TrackedApp& app,
                                                const KeywordStores& stores) {
    KeywordDetailInputs inputs;
    inputs.row = row;
    inputs.rows = rows;
    inputs.storefront = run.storefront();
    inputs.runCreatedAt = run.createdAt();
    inputs.appId = app.appId();
    inputs.liveName = app.liveName(inputs.storefront);
    // A run without a listing leaves listingName unset; title() then falls back to an empty string
    // when there is no live name either.
    if (const std::optional<Listing> listing = run.listing()) {
        inputs.listingName = listing->name;
    }
    inputs.subtitle = app.subtitle(inputs.storefront);
    // The top list, difficulty, rank history and popularity signals are all looked up by this one
    // normalised key. Using the raw row text for one of them could miss entries the others find.
    const QString key = nameKey(row.text);
    // The sets of storefronts being filled are searched by lower-case code, while the other
    // lookups take the storefront as the run gives it.
    const QString code = inputs.storefront.toLower();
    inputs.liveTop = stores.tops.top(inputs.storefront, key);
    // Difficulty is worked out from the stored top list, so it is never set without liveTop.
    if (inputs.liveTop) {
        inputs.difficulty = storeDifficulty(stores.tops, inputs.storefront, key);
    }
    inputs.ownRatings = stores.tops.ownRatingCount(inputs.appId, inputs.storefront);
    inputs.history = stores.ranks.history(inputs.appId, inputs.storefront, key);
    inputs.suggestionSignals = stores.popularity.signalsFor(inputs.storefront, key);
    inputs.popularityFilling = stores.popularity.filling().contains(code);
    inputs.topsFilling = stores.tops.filling().contains(code);
    // Ids come from both the live and the saved list, because keywordDetailTop may show either. An
    // app in both is simply inserted twice under the same key, which leaves one entry.
    QStringList ids;
    if (inputs.liveTop) {
        for (const SearchTop::Entry& entry : inputs.liveTop->entries) {
            ids.append(entry.id);
        }
    }
    for (const SerpEntry& entry : row.serp.entries()) {
        ids.append(entry.appId);
    }
    for (const QString& id : ids) {
        if (const auto found = stores.infos.infos().constFind(id);
            found != stores.infos.infos().cend()) {
            inputs.infos.insert(id, *found);
        }
    }
    return inputs;
}

KeywordDetailContent KeywordDetailContent::build(const KeywordDetailInputs& inputs) {
    KeywordDetailContent content;
    const KeywordRow& row = inputs.row;
    content.id = row.id;
    // One explanation feeds two parts: its useIn sets the verdict in the header, its four
    // sentences fill the Why section.
    const KeywordExplanation explanation = KeywordExplanation::sentences(row);
    content.header = {row.text, explanation.useIn, keywordDetailKindText(row.kind), row.composite};
    content.why = {explanation.searcher, explanation.store, explanation.phrase, explanation.type};

    // Signals alone are enough for an estimate; the live top list is passed as an optional and may
    // be absent. Without signals the status tells a lookup under way from one that has not
    // happened.
    if (inputs.suggestionSignals) {
        content.popularity.estimate =
            estimatePopularity(*inputs.suggestionSignals, inputs.liveTop, inputs.storefront.toLower());
    } else {
        content.popularity.status = inputs.popularityFilling
                                        ? QStringLiteral("Checking the App Store…")
                                        : QStringLiteral("Not looked up yet.");
    }

    if (inputs.liveTop && inputs.difficulty) {
        content.hardness.difficulty = inputs.difficulty;
        // Chance needs the app's own rating count. When that is unknown the difficulty still
        // shows, chance stays unset and status stays empty, so the pane draws one gauge rather
        // than two.
        if (inputs.ownRatings) {
            content.hardness.chance = Difficulty::chance(
                *inputs.difficulty, *inputs.ownRatings,
                KeywordLine::currentRank(inputs.history, inputs.liveTop, inputs.appId),
                row.composite);
        }
    } else if (inputs.topsFilling) {
        // While the storefront is filling, a list that has arrived without a difficulty means the
        // figure is pending; no list means the search itself is still being looked up.
        content.hardness.status =
            inputs.liveTop
                ? QStringLiteral("Working out how hard it is to rank…")
                : QStringLiteral("Looking up the apps Apple shows first for this search…");
    } else {
        content.hardness.status = QStringLiteral("Not looked up yet.");
    }

    const QString title = inputs.title();
    // The field has to be packed with the same title and subtitle that keywordDetailWordGroups
    // receives below. Otherwise a word could be left out of the field for being in one title and
    // then be looked for in another.
    const Packer::Result packed = inputs.packed
                                      ? *inputs.packed
                                      : KeywordFieldMemo().of(inputs.rows, title, inputs.subtitle);
    content.wordGroups = keywordDetailWordGroups(row, packed, title, inputs.subtitle);
    content.top = keywordDetailTop(inputs);
    content.origins = keywordDetailOrigins(row.origins, row.source);
    content.topAppIDs = keywordDetailTopAppIDs(inputs);
    return content;
}

QString keywordDetailKindText(const QString& kind) {
    switch (keywordKindIndex(kind)) {
    case 0:
        return QStringLiteral("Brand");
    case 1:
        return QStringLiteral("Category");
    case 2:
        return QStringLiteral("Need");
    case 3:
        return QStringLiteral("Occasion");
    // Catches every index outside 0 to 3, so a kind that matches none of the four named ones also
    // reads "Off-topic".
    default:
        return QStringLiteral("Off-topic");
    }
}

QString keywordDetailVerdict(UseIn useIn) {
    // There is no default case, which lets the compiler warn when UseIn gains a value. The empty
    // string after the switch only serves values outside the cases listed.
    switch (useIn) {
    case UseIn::title:
        return QStringLiteral("Use in the title or subtitle");
    case UseIn::keywordField:
        return QStringLiteral("Use in the keyword field");
    case UseIn::consider:
        return QStringLiteral("Worth considering");
    case UseIn::weakFit:
        return QStringLiteral("Weak fit");
    }
    return {};
}

QList<KeywordDetailContent::WordGroup> keywordDetailWordGroups(const KeywordRow& row,
                                                               const Packer::Result& packed,
                                                               const QString& title,
                                                               const QString& subtitle) {
    const QList<std::pair<QString, Packer::WordSource>> placed =
        Packer::wordSource(row.text, packed, title, subtitle);
    struct Place {
        Packer::WordSource source;
        Coverage coverage;
        const char16_t* caption;
    };
    // The table's order is the order of the groups on screen. Ignored and missing words share
    // Coverage::none, so words must be matched by source; matching by coverage would merge those
    // two groups.
    static constexpr Place places[] = {
        {Packer::WordSource::title, Coverage::title, u"already in your title"},
        {Packer::WordSource::subtitle, Coverage::subtitle, u"already in your subtitle"},
        {Packer::WordSource::keywordField, Coverage::keywordField, u"in the keyword field"},
        {Packer::WordSource::ignored, Coverage::none, u"ignored by Apple, no characters spent"},
        {Packer::WordSource::missing, Coverage::none, u"not covered yet"},
    };
    QList<KeywordDetailContent::WordGroup> groups;
    for (const Place& place : places) {
        KeywordDetailContent::WordGroup group{{}, place.coverage, QString::fromUtf16(place.caption)};
        // Words keep their placed order within a group. If "photo" is in the title, "for" is
        // ignored and "editor" is missing, the result is three groups: photo, for, editor, each
        // with its own caption.
        for (const auto& [word, source] : placed) {
            if (source == place.source) {
                group.words.append(word);
            }
        }
        // Places that hold no word are dropped, so the pane never gets a caption without chips.
        if (!group.words.isEmpty()) {
            groups.append(group);
        }
    }
    return groups;
}

// Tags of one kind are merged into a single line, and lines come in a fixed order whatever the
// order of the tags: names, descriptions, autocomplete, variants, then the user's own addition.
QList<KeywordDetailContent::Origin> keywordDetailOrigins(const QStringList& origins,
                                                         const QString& source) {
    QList<KeywordDetailContent::Origin> lines;
    const QString joiner = QStringLiteral(", ");
    if (const QStringList names = keywordDetailTagged(origins, QStringLiteral("title:"));
        !names.isEmpty()) {
        lines.append({QStringLiteral("In the name of ") + names.join(joiner),
                      QStringLiteral("textformat")});
    }
    if (const QStringList descriptions = keywordDetailTagged(origins, QStringLiteral("desc:"));
        !descriptions.isEmpty()) {
        const qsizetype count = descriptions.size();
        // One tag gives "In the description of 1 competitor: A", two give "In the description of 2
        // competitors: A, B".
        lines.append({QStringLiteral("In the description of ") + QString::number(count) +
                          QStringLiteral(" competitor") +
                          (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(": ") +
                          descriptions.join(joiner),
                      QStringLiteral("person.2")});
    }
    if (const QStringList hints = keywordDetailTagged(origins, QStringLiteral("hint:"));
        !hints.isEmpty()) {
        QStringList quoted;
        for (const QString& hint : hints) {
            quoted.append(QStringLiteral("“") + hint + QStringLiteral("”"));
        }
        lines.append({QStringLiteral("Suggested by App Store autocomplete after typing ") +
                          quoted.join(joiner),
                      QStringLiteral("keyboard")});
    }
    if (const QStringList variants = keywordDetailTagged(origins, QStringLiteral("variant:"));
        !variants.isEmpty()) {
        lines.append({QStringLiteral("Also covers ") + variants.join(joiner),
                      QStringLiteral("square.on.square")});
    }
    // This tag carries no text after it, so the whole string has to match rather than a prefix.
    if (origins.contains(QStringLiteral("user"))) {
        lines.append({QStringLiteral("You added it"), QStringLiteral("person.crop.circle")});
    }
    // Ensures at least one line when no known tag is present: the row's source as it stands, or
    // "Unknown" when that is empty.
    if (lines.isEmpty()) {
        lines.append({source.isEmpty() ? QStringLiteral("Unknown") : source,
                      QStringLiteral("questionmark.circle")});
    }
    return lines;
}

} // namespace vantora
