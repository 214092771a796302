/*
 * Holds the word lists, patterns and text-cutting rules for reading names and descriptions.
 * tokens() is the common base: brandWords() applies it to the head of a title and to the seller,
 * and phrases() to each piece of a description that is left after lines with boilerplate markers
 * are dropped. The lists and patterns are function-local statics, built on first use and then
 * handed out by const reference.
 */
#include "plan/TextRules.h"

#include "plan/WordScan.h"
#include "platform/TextForms.h"

namespace vantora::TextRules {

namespace {

QStringList listOf(std::initializer_list<const char16_t*> words) {
    QStringList list;
    list.reserve(qsizetype(words.size()));
    for (const char16_t* word : words) {
        list.append(QString::fromUtf16(word));
    }
    return list;
}

QSet<QString> setOf(std::initializer_list<const char16_t*> words) {
    const QStringList list = listOf(words);
    return QSet<QString>(list.cbegin(), list.cend());
}

QRegularExpression compiled(const QString& pattern, QRegularExpression::PatternOptions extra = {}) {
    // With Unicode properties on, case-insensitive matching and the built-in classes work beyond
    // ASCII.
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption | extra);
    // Compiled here, once, so that matching from several threads only ever reads it.
    expression.optimize();
    return expression;
}

// The classic classes, spelled out: "\s" is White_Space and a word character is Alphabetic, a
// mark, a decimal digit, a connector or a zero-width (non-)joiner. PCRE2's own "\s" and "\b"
// differ in a few characters (U+180E, combining marks).
constexpr char kSpace[] = R"([\p{White_Space}])";
constexpr char kNonSpace[] = R"([^\p{White_Space}])";
constexpr char kWordChar[] = R"([\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D}])";

// None of the inserted classes contains a placeholder, so the order of the replacements does not
// matter.
QString expand(QString pattern) {
    pattern.replace(QLatin1StringView("<S>"), QLatin1StringView(kSpace));
    pattern.replace(QLatin1StringView("<N>"), QLatin1StringView(kNonSpace));
    pattern.replace(QLatin1StringView("<W>"), QLatin1StringView(kWordChar));
    return pattern;
}

// The words may come from outside, so "a" + U+0300 is "à" too.
bool isStop(const QString& word) {
    return stopWords().contains(word) || stopWords().contains(TextForms::nfc(word));
}

} // namespace

const QSet<QString>& stopWords() {
    static const QSet<QString> words = setOf({
        u"a",    u"an",   u"the", u"and",    u"or",   u"of",   u"to",  u"in",  u"on",   u"with",
        u"for",  u"your", u"my",  u"you",    u"our",  u"is",   u"are", u"it",  u"its",  u"this",
        u"that", u"at",   u"by",  u"from",   u"as",   u"be",   u"can", u"all", u"any",  u"de",
        u"do",   u"da",   u"dos", u"das",    u"para", u"e",    u"o",   u"os",  u"um",   u"uma",
        u"com",  u"em",   u"no",  u"na",     u"nos",  u"nas",  u"seu", u"sua", u"seus", u"suas",
        u"que",  u"se",   u"ao",  u"\u00E0", u"pelo", u"pela", u"el",  u"la",  u"los",  u"las",
        u"y",    u"un",   u"una", u"con",    u"por",  u"en",   u"mi",  u"tu",  u"su",   u"sus",
        u"al",   u"del",  u"lo",
    });
    return words;
}

const QSet<QString>& companySuffixes() {
    // brandWords() looks up folded tokens, so an entry must be written in its folded form to
    // match.
    static const QSet<QString> words = setOf({
        u"inc",
        u"llc",
        u"ltd",
        u"gmbh",
        u"limited",
        u"corp",
        u"studio",
        u"studios",
        u"apps",
        u"labs",
        u"software",
        u"technologies",
        u"technology",
    });
    return words;
}

const QSet<QString>& genericAppWords() {
    static const QSet<QString> words = setOf({
        u"app",
        u"apps",
        u"application",
        u"aplicativo",
        u"aplicaci\u00F3n",
        u"free",
        u"pro",
        u"plus",
    });
    return words;
}

const QStringList& boilerplateMarkers() {
    // phrases() searches for these inside the lowered line, not as whole words: "subscri" catches
    // both "subscribe" and "subscription". One hit drops the whole line, so a shorter marker
    // reaches further.
    static const QStringList markers = listOf({
        u"http",          u"www.",      u"privacy",    u"terms",     u"subscri",  u"renew",
        u"purchase",      u"billing",   u"itunes",     u"apple id",  u"account",  u"cancel",
        u"trial",         u"\u00A9",    u"@",          u"support",   u"feedback", u"contact",
        u"follow us",     u"instagram", u"twitter",    u"facebook",  u"tiktok",   u"download now",
        u"rate us",       u"review",    u"assinatura", u"renova",    u"compra",   u"pol\u00EDtica",
        u"termos",        u"conta",     u"suporte",    u"suscripci", u"renovaci", u"privacidad",
        u"t\u00E9rminos", u"cuenta",    u"soporte",
    });
    return markers;
}

// A dash needs a space on at least one side, so "Wi-Fi" stays whole. A colon or bar needs one
// after it, so "Notes: Lists" splits but "10:30" does not, and a bullet or middle dot needs one on
// both sides.
const QRegularExpression& titleSeparators() {
    static const QRegularExpression expression = compiled(
        expand(QStringLiteral(R"(<S>+[-\x{2013}\x{2014}:|\x{2022}\x{00B7}]<S>+|[:|]<S>+)"
                              R"(|<S>+[-\x{2013}\x{2014}]<S>*|<S>*[-\x{2013}\x{2014}]<S>+)")));
    return expression;
}

// The lookarounds make "by" match as a word, in "notes by hand" but not in "baby", and ".app"
// match in "my.app" but not in ".apple". A dash counts when a space precedes it, while ":", "|",
// "&" and "+" count anywhere.
const QRegularExpression& connectorPattern() {
    static const QRegularExpression expression =
        compiled(expand(QStringLiteral(
                     R"(<S>[-\x{2013}\x{2014}|:]<S>|<S>[-\x{2013}\x{2014}]<N>)"
                     R"(|[:|&+\x{00B7}\x{2022}]|(?<!<W>)by(?!<W>)|\.com(?!<W>)|\.app(?!<W>))")),
                 QRegularExpression::CaseInsensitiveOption);
    return expression;
}

// A run of breaks is one match, so "\r\n" or a blank line makes a single cut.
const QRegularExpression& lineBreaks() {
    static const QRegularExpression expression = compiled(QStringLiteral(R"([\n\r]+)"));
    return expression;
}

// These cut without any space around them: "photo/video" becomes two pieces. A hyphen or an
// apostrophe does not cut.
const QRegularExpression& phraseBreaks() {
    static const QRegularExpression expression =
        compiled(QStringLiteral(R"([.!?;:,()\[\]"\x{201C}\x{201D}\x{2022}\x{00B7}|/]+)"));
    return expression;
}

QStringList tokens(const QString& text) {
    QStringList words;
    for (const WordScan::Run& run : WordScan::runs(text)) {
        // A run with a number or an underscore is dropped whole, letters included, and the words
        // on either side become neighbours in the windows of phrases().
        if (!run.hasNumber && !run.hasUnderscore) {
            words.append(run.text);
        }
    }
    return words;
}

// Gives a form for comparing, not for display. "stories" becomes "story"; "ties" has just 4
// characters, misses the first rule and becomes "tie" by the second. "class", "focus" and "gas"
// stay as they are. The endings are tested in lower case.
QString foldPlural(const QString& word) {
    if (WordScan::endsWithCharacters(word, u"ies") && TextForms::graphemeCount(word) > 4) {
        return word.chopped(3) + u'y';
    }
    if (WordScan::endsWithCharacters(word, u"s") && !word.endsWith(u"ss") &&
        !word.endsWith(u"us") && TextForms::graphemeCount(word) >= 4) {
        return word.chopped(1);
    }
    return word;
}

QString singular(const QString& word) {
    return foldPlural(TextForms::fold(word));
}

QString foldPlurals(const QString& text) {
    // Splits at spaces alone, so "editors," keeps its "s" behind the comma. Runs of spaces
    // collapse to one in the result.
    QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words) {
        word = foldPlural(word);
    }
    return words.join(u' ');
}

// The limit counts cuts, not pieces: with titleSeparators() and a limit of 1, "a - b - c" gives
// "a" and "b - c". Empty pieces are kept, and the text after the last cut is appended even when
// empty, so the result has at least one entry.
QStringList split(const QString& text, const QRegularExpression& pattern,
                  std::optional<qsizetype> limit) {
    QStringList pieces;
    qsizetype cursor = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        if (limit && pieces.size() >= *limit) {
            break;
        }
        const QRegularExpressionMatch match = matches.next();
        pieces.append(text.sliced(cursor, match.capturedStart() - cursor));
        cursor = match.capturedEnd();
    }
    pieces.append(text.sliced(cursor));
    return pieces;
}

TitleParts splitTitle(const QString& name) {
    QStringList kept;
    for (const QString& piece : split(name, titleSeparators(), 1)) {
        const QString trimmed = TextForms::trimSpacesAndTabs(piece);
        if (!trimmed.isEmpty()) {
            kept.append(trimmed);
        }
    }
    // A separator at the very start or end leaves one usable piece. The whole trimmed name is then
    // the head: "- Notes" stays "- Notes".
    if (kept.size() < 2) {
        return {TextForms::trimSpacesAndTabs(name), QString()};
    }
    return {kept[0], kept[1]};
}

// Name "notes - daily lists" with seller "example studio inc" gives "notes" and "example": "inc"
// is too short and "studio" is a company suffix. The words are folded but keep plural endings, so
// look them up with TextForms::fold(), not singular().
QSet<QString> brandWords(const QString& name, const QString& seller) {
    QSet<QString> words;
    for (const QString& token : tokens(splitTitle(name).head)) {
        if (TextForms::graphemeCount(token) >= 3) {
            words.insert(TextForms::fold(token));
        }
    }
    for (const QString& token : tokens(seller)) {
        if (TextForms::graphemeCount(token) < 4) {
            continue;
        }
        QString folded = TextForms::fold(token);
        if (!companySuffixes().contains(folded)) {
            words.insert(std::move(folded));
        }
    }
    return words;
}

bool isUsablePhrase(const QStringList& words) {
    if (words.isEmpty() || isStop(words.first()) || isStop(words.last())) {
        return false;
    }
    // Both ends have passed the stop-word test, so the count concerns inner words. "notes for
    // school" passes with one, "notes for the school" fails with two.
    qsizetype stopCount = 0;
    for (const QString& word : words) {
        const bool stop = isStop(word);
        stopCount += stop ? 1 : 0;
        if (!stop && TextForms::graphemeCount(word) == 1) {
            return false;
        }
    }
    if (stopCount > 1) {
        return false;
    }
    // A lone word needs 4 characters: "map" fails, while "map maker" passes.
    return words.size() != 1 || TextForms::graphemeCount(words.first()) >= 4;
}

QHash<QString, int> phrases(const QString& text, int maxWords) {
    QHash<QString, int> counts;
    for (const QString& line : split(text, lineBreaks())) {
        const QString trimmed = TextForms::trimSpacesAndTabs(line);
        if (trimmed.isEmpty()) {
            continue;
        }
        const QString lowered = TextForms::nfc(trimmed.toLower());
        const bool isBoilerplate =
            std::any_of(boilerplateMarkers().cbegin(), boilerplateMarkers().cend(),
                        [&](const QString& marker) { return lowered.contains(marker); });
        if (isBoilerplate) {
            continue;
        }
        for (const QString& piece : split(trimmed, phraseBreaks())) {
            const QStringList words = tokens(piece);
            // Counts each usable window of 1 to maxWords words within one piece, so no phrase
            // crosses punctuation. With maxWords 2, "daily meal planner" counts three single words
            // and two pairs.
            for (qsizetype length = 1; length <= maxWords; ++length) {
                for (qsizetype start = 0; start + length <= words.size(); ++start) {
                    const QStringList window = words.mid(start, length);
                    if (isUsablePhrase(window)) {
                        ++counts[window.join(u' ')];
                    }
                }
            }
        }
    }
    return counts;
}

} // namespace vantora::TextRules

namespace vantora {

// Unlike titleSeparators(), this cuts at the first mark even without spaces: "e-book reader" gives
// "e". A name that starts with a mark comes back unchanged.
QString brandPart(const QString& name) {
    qsizetype end = 0;
    while (end < name.size() && !QStringView(u"-\u2013\u2014:|").contains(name[end])) {
        ++end;
    }
    const QString first = TextForms::trimSpacesAndTabs(name.first(end));
    return first.isEmpty() ? name : first;
}

} // namespace vantora
