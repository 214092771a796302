/*
 * Builds the JSON objects that the classifier's questions take their facts from, one about a
 * search and one about a rival app. Both functions copy fields out of the models into nested
 * objects and keep no state. The questions refer to these objects by path, so a key renamed here
 * must be renamed in their texts too. Descriptions are cut on the way in, which keeps a long store
 * page from swelling the request.
 */
#include "account/ClassifierStates.h"

#include "platform/TextForms.h"

namespace vantora {

namespace {

// The competitor state carries two descriptions, so each gets a smaller share: 1500 + 1200 = 2700
// characters against 4000 for the single one in a search state.
constexpr int kKeywordDescriptionLength = 4000;
constexpr int kCompetitorAppDescriptionLength = 1500;
constexpr int kOtherAppDescriptionLength = 1200;
constexpr int kKeywordTopResults = 8;

} // namespace

JSONValue keywordState(const Listing& listing, const Candidate& candidate,
                       const QList<SerpEntry>& topResults) {
    JSONValue::Array results;
    for (const SerpEntry& entry : topResults) {
        if (results.size() == kKeywordTopResults) {
            break;
        }
        // A skipped entry does not use up a place: with the user's app third among ten entries,
        // ranks 1, 2 and 4 to 9 are kept.
        if (entry.appId == listing.appId) {
            continue;
        }
        results.append(JSONValue::object(
            {{QStringLiteral("name"), entry.name}, {QStringLiteral("genre"), entry.genre}}));
    }
    // The top_results key is written even for an empty list; hasTopResults is then false and the
    // store fit question is not asked.
    return JSONValue::object(
        {{QStringLiteral("app"),
          JSONValue::object(
              {{QStringLiteral("name"), listing.name},
               {QStringLiteral("subtitle"), listing.subtitle},
               {QStringLiteral("genres"), JSONValue::stringArray(listing.genres)},
               {QStringLiteral("one_liner"), listing.oneLiner},
               {QStringLiteral("description"),
                TextForms::firstGraphemes(listing.description, kKeywordDescriptionLength)}})},
         {QStringLiteral("keyword"),
          JSONValue::object({{QStringLiteral("text"), candidate.text},
                             {QStringLiteral("storefront"), candidate.country.toUpper()},
                             {QStringLiteral("top_results"), JSONValue(results)}})}});
}

JSONValue competitorState(const Listing& listing, const CompetitorApp& other) {
    return JSONValue::object(
        {{QStringLiteral("app"),
          JSONValue::object(
              {{QStringLiteral("name"), listing.name},
               {QStringLiteral("genres"), JSONValue::stringArray(listing.genres)},
               {QStringLiteral("one_liner"), listing.oneLiner},
               {QStringLiteral("description"),
                TextForms::firstGraphemes(listing.description, kCompetitorAppDescriptionLength)}})},
         {QStringLiteral("other_app"),
          JSONValue::object(
              {{QStringLiteral("name"), other.name},
               {QStringLiteral("seller"), other.seller},
               {QStringLiteral("genres"), JSONValue::stringArray(other.genres)},
               {QStringLiteral("description"),
                TextForms::firstGraphemes(other.description, kOtherAppDescriptionLength)}})}});
}

} // namespace vantora
