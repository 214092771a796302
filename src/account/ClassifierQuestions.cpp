/*
 * Builds the JSON questions that ask a classifier about an app, a search query and the apps listed
 * for it. Small helpers assemble the nested objects, the question functions fill them with
 * wording, and the functions that return whole sets key the finished questions by id. The wording
 * points at the judged data through paths in backquotes, such as `keyword.text`, so renaming a
 * member of that data means changing the texts too. Nothing here sends a question or reads an
 * answer, and the only state kept is two constant tables built on first use.
 */
#include "account/ClassifierQuestions.h"

namespace vantora {

namespace {

using Members = std::initializer_list<std::pair<QString, JSONValue>>;

// The list is only a view of a temporary array that ends with the calling expression, so it is
// turned into a value at once and must not be stored.
JSONValue object(Members members) {
    return JSONValue::object(members);
}

JSONValue texts(const QStringList& list) {
    return JSONValue::stringArray(list);
}

// The shape of the criteria goes with the type: "noul" comes with an object holding true and
// false, "score" with an array of levels, and "choice" with an object that has one member per
// option. Nothing checks the pairing, so a mix-up still compiles. The instructions may be an
// object from instructions() or, as in builtForQuestion(), a plain string.
JSONValue question(const char* type, JSONValue instructions, JSONValue criteria) {
    return object({{QStringLiteral("type"), type},
                   {QStringLiteral("instructions"), std::move(instructions)},
                   {QStringLiteral("criteria"), std::move(criteria)}});
}

// The result is an object, so a caller can add further members to it, as intentQuestion() does
// with its note.
JSONValue instructions(const QString& question, const QString& focus) {
    return object({{QStringLiteral("question"), question}, {QStringLiteral("focus"), focus}});
}

// Leaves the examples member out altogether instead of giving an empty list.
JSONValue side(const QString& what) {
    return object({{QStringLiteral("what"), what}});
}

JSONValue side(const QString& what, const QStringList& examples) {
    return object({{QStringLiteral("what"), what}, {QStringLiteral("examples"), texts(examples)}});
}

// The hints go out under the member name signals. A level carries no number of its own, so its
// rank comes only from its place in the array.
JSONValue level(const QString& summary, const QStringList& hints) {
    return object(
        {{QStringLiteral("summary"), summary}, {QStringLiteral("signals"), texts(hints)}});
}

// The not_for text draws the border to neighbouring options: a generic category excludes phrases
// naming one specific feature, and a specific need excludes broad category names, so 'budget app'
// fits the first and 'scan receipts' the second.
JSONValue kind(const QString& what, const QString& notFor, const QStringList& examples) {
    return object({{QStringLiteral("what"), what},
                   {QStringLiteral("not_for"), notFor},
                   {QStringLiteral("examples"), texts(examples)}});
}

} // namespace

// Judges meaning only and leaves the phrasing to realismQuestion(), so an odd wording of the right
// need still counts as a yes here.
JSONValue intentQuestion() {
    JSONValue::Object guidance =
        instructions(
            QStringLiteral(
                "A person who types the query `keyword.text` into App Store search on the "
                "`keyword.storefront` storefront is looking for an app that does what "
                "`app` does."),
            QStringLiteral(
                "Judge the searcher's underlying need against `app.one_liner`, `app.name`, "
                "`app.subtitle` and `app.description`. Word overlap alone is not intent."))
            .asObject();
    // The guidance is a separate copy of the object inside the temporary value, so it outlives
    // that value and can take one more member before it is wrapped again.
    guidance.insert(
        QStringLiteral("note"),
        QStringLiteral(
            "The query may be in any language. Judge what it means, not how it is spelled."));
    // The examples name the app they are meant for, because a query is a yes or a no only relative
    // to an app: 'shared wishlist' suits a wishlist app, while 'wish' in the sense of the
    // marketplace does not, although the word overlaps.
    return question(
        "noul", JSONValue(guidance),
        object({{QStringLiteral("true"),
                 side(QStringLiteral("The query names the job `app` does, the problem it solves, "
                                     "or the kind of product it is, so this app would satisfy "
                                     "the searcher."),
                      {QStringLiteral("'shared wishlist' for an app that lets two people share a "
                                      "wishlist"),
                       QStringLiteral("'gift ideas for boyfriend' for an app that helps partners "
                                      "pick gifts"),
                       QStringLiteral("'expense tracker' for an app that logs spending")})},
                {QStringLiteral("false"),
                 side(QStringLiteral("The searcher wants something `app` does not offer, or the "
                                     "query shares a word with the app but points at a different "
                                     "product, place or meaning."),
                      {QStringLiteral("'wish' meaning the shopping marketplace, for a wishlist "
                                      "app"),
                       QStringLiteral("'couples therapy' for a gift wishlist app"),
                       QStringLiteral("'leaf identifier' for a budgeting app named Leaf")})}}));
}

// Four levels ordered from least to most natural, index 0 being a slogan and index 3 the canonical
// phrase. Moving or inserting an entry changes what every later place means. The array is built
// once, on the first call, and the reference stays valid until the program ends.
const JSONValue::Array& realismLevels() {
    static const JSONValue::Array levels = {
        level(QStringLiteral("Not a search query: a slogan, a full sentence, or marketing copy "
                             "that nobody would type into the App Store search box."),
              {QStringLiteral("five or more words"),
               QStringLiteral("persuasive adjectives or a call to action"),
               QStringLiteral("punctuation such as ! or ?"),
               QStringLiteral("reads like an ad headline or a tagline")}),
        level(QStringLiteral("Plausible but awkward wording; a real searcher would more likely "
                             "type a shorter or more common form of the same idea."),
              {QStringLiteral("redundant words such as 'app' or 'application' added to a phrase "
                              "that does not need them"),
               QStringLiteral("unusual word order or a rare synonym of a common term"),
               QStringLiteral("four words where two would do")}),
        level(QStringLiteral("A natural App Store search query: short, noun-led, the way people "
                             "actually type when they are looking for an app."),
              {QStringLiteral("one to three words"),
               QStringLiteral("names a thing, a task or a need"),
               QStringLiteral("no filler words")}),
        level(QStringLiteral(
                  "The canonical short phrase for this need; the first thing most people would "
                  "type."),
              {QStringLiteral("the most common name for the category or task"),
               QStringLiteral("one or two words"),
               QStringLiteral("needs no qualifier to be understood")}),
    };
    return levels;
}

// Form is kept apart from intent so that the two answers can differ: 'couples therapy' is a no for
// a gift wishlist app in intentQuestion(), yet its two words fit the level for natural queries,
// which asks for one to three.
JSONValue realismQuestion() {
    return question("score",
                    instructions(QStringLiteral("How much does `keyword.text` look like something "
                                                "a real person types into the App Store search "
                                                "box?"),
                                 QStringLiteral("Judge form and phrasing only. Do not judge "
                                                "whether it matches `app`.")),
                    JSONValue(realismLevels()));
}

// Each key is the name of an option and its value describes that option, so renaming a key changes
// the choices on offer. The lambda fills the table on the first call only; later calls return the
// same constant object.
const JSONValue::Object& keywordKinds() {
    static const JSONValue::Object kinds = [] {
        JSONValue::Object table;
        table.insert(QStringLiteral("competitor_or_brand"),
                     kind(QStringLiteral("The name, or a distinctive part of the name, of a "
                                         "specific app, company or product other than `app` "
                                         "itself."),
                          QStringLiteral("ordinary words that merely appear inside many app names"),
                          {QStringLiteral("tinder"), QStringLiteral("notion calendar"),
                           QStringLiteral("duolingo"), QStringLiteral("amazon wish list")}));
        table.insert(
            QStringLiteral("generic_category"),
            kind(QStringLiteral(
                     "A broad category or product type that many different apps belong to."),
                 QStringLiteral("a phrase that names one specific feature, task or situation"),
                 {QStringLiteral("wishlist"), QStringLiteral("budget app"),
                  QStringLiteral("photo editor"), QStringLiteral("habit tracker")}));
        table.insert(
            QStringLiteral("specific_need_or_feature"),
            kind(QStringLiteral("A concrete task, feature or problem the searcher wants "
                                "solved."),
                 QStringLiteral("broad category names"),
                 {QStringLiteral("split bills with roommates"), QStringLiteral("scan receipts"),
                  QStringLiteral("hide surprise gifts")}));
        // 'for couples' belongs here because it names no product; 'wishlist for couples' would
        // name one and so falls under the not_for text.
        table.insert(QStringLiteral("occasion_or_audience"),
                     kind(QStringLiteral("A moment, event, holiday or a group of people, without "
                                         "naming a product type."),
                          QStringLiteral("phrases that already name the product type"),
                          {QStringLiteral("anniversary"), QStringLiteral("for couples"),
                           QStringLiteral("christmas"), QStringLiteral("new parents")}));
        // The last option is the catch-all, so nothing is excluded from it.
        table.insert(
            QStringLiteral("unrelated"),
            side(QStringLiteral("A query whose meaning has nothing to do with what `app` does, "
                                "even if one word overlaps with the app's name or description."),
                 {QStringLiteral("a homonym of a word in the app's name"),
                  QStringLiteral("a different product that shares one word with the app")}));
        return table;
    }();
    return kinds;
}

// The options overlap at the edges, so the focus asks for the single best one instead of all that
// apply.
JSONValue kindQuestion() {
    return question("choice",
                    instructions(QStringLiteral("What kind of search query is `keyword.text`, "
                                                "relative to `app`?"),
                                 QStringLiteral("Pick the single best description of the query "
                                                "itself.")),
                    JSONValue(keywordKinds()));
}

// Needs `keyword.top_results` in the judged data, which is why keywordQuestions() adds this
// question only on request. A mixed list is meant to weaken the yes, not turn it into a no, so a
// few unrelated apps among matching ones do not decide the answer.
JSONValue serpFitQuestion() {
    return question(
        "noul",
        instructions(QStringLiteral("Taken together, the apps listed in `keyword.top_results` are "
                                    "the same kind of app as `app`."),
                     QStringLiteral("Compare what those apps do, from their names and genres, "
                                    "with `app.one_liner` and `app.genres`. A list that mixes "
                                    "some matching apps with unrelated ones is a weaker yes, not "
                                    "a no.")),
        object({{QStringLiteral("true"),
                 side(QStringLiteral("Most of the listed apps solve the same job or sit in the "
                                     "same niche as `app`, so the store already treats this "
                                     "query as this app's territory."))},
                {QStringLiteral("false"),
                 side(QStringLiteral("The listed apps are mostly a different kind of product, "
                                     "even if their names share a word with the query."))}}));
}

// Gives three questions without top results and four with them. The flag has to agree with the
// data sent along; hasTopResults() works it out from that data.
JSONValue::Object keywordQuestions(bool withTopResults) {
    JSONValue::Object questions;
    questions.insert(QStringLiteral("intent"), intentQuestion());
    questions.insert(QStringLiteral("realism"), realismQuestion());
    questions.insert(QStringLiteral("kind"), kindQuestion());
    // Without a list of results this question would refer to something that is not there.
    if (withTopResults) {
        questions.insert(QStringLiteral("serp_fit"), serpFitQuestion());
    }
    return questions;
}

// Looks at the same path that serpFitQuestion() names in its text, so the two must change
// together.
bool hasTopResults(const JSONValue& state) {
    const JSONValue keyword = state.asObject().value(QStringLiteral("keyword"));
    const JSONValue results = keyword.asObject().value(QStringLiteral("top_results"));
    // An empty array counts as no results, just like a member that is not an array, since there
    // would be no apps to compare.
    return results.isArray() && !results.asArray().isEmpty();
}

// Returns a set with a single entry, so it has the same form as the larger sets. The judged data
// needs `other_app` beside `app`, each with a description, because the focus compares the two
// descriptions.
JSONValue::Object sameKindQuestion() {
    JSONValue::Object questions;
    questions.insert(
        QStringLiteral("same_kind"),
        question("noul",
                 instructions(QStringLiteral("`other_app` is the same kind of app as `app`: a "
                                             "person looking for `app` would consider "
                                             "`other_app` an alternative."),
                              QStringLiteral("Compare the core job and audience described in "
                                             "both descriptions, not shared words.")),
                 object({{QStringLiteral("true"),
                          side(QStringLiteral("solves the same core job for the same audience, "
                                              "or sits in the same niche"))},
                         {QStringLiteral("false"),
                          side(QStringLiteral("a different job or audience, even if the names "
                                              "share a word"),
                               {QStringLiteral("a dating app versus a gift wishlist app"),
                                QStringLiteral("a shopping marketplace versus a list maker")})}})));
    return questions;
}

// Returns the id together with its question, both made from the same zero-based index: index 2
// gives the id built_for_2 and a text about `top_results[2]`. That shared number is what ties an
// answer to its app.
std::pair<QString, JSONValue> builtForQuestion(int index) {
    const QString number = QString::number(index);
    // The paths differ from those of the keyword questions: the list is `top_results` at the top
    // level, not `keyword.top_results`, and the query is `search.text`.
    return {QStringLiteral("built_for_") + number,
            question("noul",
                     QStringLiteral("The app `top_results[%1]` is built for what a person "
                                    "searching `search.text` on the App Store wants. Judge what "
                                    "the app does and what the search means, in any language; "
                                    "sharing a word is not enough.")
                         .arg(number),
                     object({{QStringLiteral("true"),
                              QStringLiteral("Its main job is what this searcher is looking for.")},
                             {QStringLiteral("false"),
                              QStringLiteral("It does something else, or covers this only as a "
                                             "minor extra.")}}))};
}

// Asks one question per listed app, so a count of 3 gives built_for_0 to built_for_2. The count
// should not exceed the length of `top_results`, or the last questions point past its end; zero or
// less gives an empty set.
JSONValue::Object builtForQuestions(int count) {
    JSONValue::Object questions;
    for (int index = 0; index < count; ++index) {
        auto [id, builtFor] = builtForQuestion(index);
        questions.insert(id, builtFor);
    }
    return questions;
}

} // namespace vantora
