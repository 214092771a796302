/*
 * Reads three kinds of stored JSON column: top results, lists of strings, and probabilities by
 * name. Each public function tries a quick walk over the bytes first and, when that gives none,
 * starts again from the whole column with the Qt parser, so a half-built quick result is never
 * used. On that second path one value of the wrong kind empties the whole answer. Callers
 * therefore get an empty container for an unreadable column as well as for an empty one.
 */
#include "plan/StoredKeywordReading.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringDecoder>

#include "platform/JsonDecode.h"

namespace vantora::StoredKeywordReading {

namespace {

// Walks the plain JSON this program writes: strings without \u escapes, finite numbers, no
// duplicate keys. Anything else makes it give up, and the column is read by the full parser;
// so the quick walk never decides what a column means, it only spares the common case.
class StoredJsonWalk {
public:
    // Keeps bare pointers into the bytes, so the array has to outlive the walk and stay unchanged
    // during it.
    explicit StoredJsonWalk(const QByteArray& json)
        : m_at(json.constData())
        , m_end(json.constData() + json.size()) {}

    // A mismatch consumes whitespace only, so the caller can try another character at the same
    // place, as the loops below do with a comma and then a closing bracket.
    bool take(char expected) {
        skipSpace();
        if (m_at == m_end || *m_at != expected) {
            return false;
        }
        ++m_at;
        return true;
    }

    bool peek(char expected) {
        skipSpace();
        return m_at != m_end && *m_at == expected;
    }

    bool atEnd() {
        skipSpace();
        return m_at == m_end;
    }

    bool takeNull() {
        skipSpace();
        // The length is checked first so that the comparison stays inside the column. Something
        // like "nullx" passes here, but the caller then finds neither a comma nor a closing brace
        // and gives up.
        if (m_end - m_at >= 4 && std::string_view(m_at, 4) == "null") {
            m_at += 4;
            return true;
        }
        return false;
    }

    // Reads a quoted string in one of two ways. Without a backslash the bytes are taken in one
    // piece; at the first backslash the rest is rebuilt byte by byte.
    std::optional<QString> string() {
        if (!take('"')) {
            return std::nullopt;
        }
        const char* start = m_at;
        bool ascii = true;
        while (m_at != m_end && *m_at != '"' && *m_at != '\\') {
            const auto unit = static_cast<unsigned char>(*m_at);
            // JSON does not allow raw control characters inside a string, so such a column is not
            // the plain kind.
            if (unit < 0x20) {
                return std::nullopt;
            }
            ascii = ascii && unit < 0x80;
            ++m_at;
        }
        if (m_at == m_end) {
            return std::nullopt;
        }
        if (*m_at == '"') {
            const qsizetype length = m_at - start;
            ++m_at;
            // ASCII bytes mean the same in Latin-1, so the common string is widened directly and
            // needs no UTF-8 decoder.
            if (ascii) {
                return QString(QLatin1StringView(start, length));
            }
            return decoded(QByteArray(start, length));
        }
        // The part before the first backslash is kept and the loop goes on from there. For the
        // characters a, backslash, n, b it starts with "a", then appends a line feed and "b".
        QByteArray bytes(start, m_at - start);
        while (m_at != m_end && *m_at != '"') {
            const char c = *m_at++;
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                bytes.append(c);
                continue;
            }
            if (m_at == m_end) {
                return std::nullopt;
            }
            // The escaped character is consumed together with its backslash, so the loop condition
            // does not take an escaped quote for the end of the string.
            const char escaped = *m_at++;
            switch (escaped) {
            case '"':
            case '\\':
            case '/':
                bytes.append(escaped);
                break;
            case 'b':
                bytes.append('\b');
                break;
            case 'f':
                bytes.append('\f');
                break;
            case 'n':
                bytes.append('\n');
                break;
            case 'r':
                bytes.append('\r');
                break;
            case 't':
                bytes.append('\t');
                break;
            default:
                return std::nullopt;
            }
        }
        if (m_at == m_end) {
            return std::nullopt;
        }
        ++m_at;
        return decoded(bytes);
    }

    // A finite number in JSON's grammar, read to the nearest double.
    std::optional<double> number() {
        const char* start = numberStart();
        if (!start) {
            return std::nullopt;
        }
        double value = 0;
        // The conversion does not depend on the locale. It has to stop exactly where the grammar
        // check stopped, which is what comparing end with m_at ensures.
        const auto [end, error] = std::from_chars(start, m_at, value);
        // A negative zero is left to the full parser, which may read it as a whole zero.
        if (error != std::errc() || end != m_at || !std::isfinite(value) ||
            (value == 0 && std::signbit(value))) {
            return std::nullopt;
        }
        return value;
    }

    // A whole number without fraction or exponent, small enough that a double holds it exactly.
    std::optional<qint64> wholeNumber() {
        const char* start = numberStart();
        // m_whole describes the number that numberStart() has just passed, so it may be read only
        // after that call. A value such as 12.0 is refused here, yet the full parser's path still
        // accepts it as 12.
        if (!start || !m_whole) {
            return std::nullopt;
        }
        qint64 value = 0;
        const auto [end, error] = std::from_chars(start, m_at, value);
        // From 2^53 on, neighbouring whole numbers can share a double: 9007199254740993 rounds to
        // 9007199254740992. The limit itself is therefore refused too.
        constexpr qint64 exactLimit = qint64(1) << 53;
        if (error != std::errc() || end != m_at || value >= exactLimit || value <= -exactLimit) {
            return std::nullopt;
        }
        return value;
    }

private:
    // UTF-8 that does not decode cleanly is left to the full parser.
    static std::optional<QString> decoded(const QByteArray& bytes) {
        // A decoder would drop a leading byte order mark that the text keeps.
        if (bytes.startsWith("\xef\xbb\xbf")) {
            return std::nullopt;
        }
        // Stateless makes a character cut off at the end of the bytes count as an error, where a
        // decoder with state would wait for the rest.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            return std::nullopt;
        }
        return text;
    }

    void skipSpace() {
        // These four are the only characters JSON counts as whitespace.
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r')) {
            ++m_at;
        }
    }

    bool digits() {
        const char* first = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9') {
            ++m_at;
        }
        // False when there was no digit at all, which is how "-", "1." and "1e" are refused.
        return m_at != first;
    }

    // Checks the grammar of a number and moves past it; its start, or none.
    const char* numberStart() {
        skipSpace();
        const char* start = m_at;
        // Reset for every number, because one walk may read many.
        m_whole = true;
        if (m_at != m_end && *m_at == '-') {
            ++m_at;
        }
        const char* integral = m_at;
        // A leading zero has to stand alone before the fraction: 0 and 0.5 pass, 007 does not. The
        // length is counted after the sign, so -0 passes this check too.
        if (!digits() || (*integral == '0' && m_at - integral > 1)) {
            return nullptr;
        }
        if (m_at != m_end && *m_at == '.') {
            ++m_at;
            m_whole = false;
            if (!digits()) {
                return nullptr;
            }
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            m_whole = false;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-')) {
                ++m_at;
            }
            if (!digits()) {
                return nullptr;
            }
        }
        // m_at now stands just behind the number, so the bytes from start to m_at are exactly its
        // text.
        return start;
    }

    const char* m_at;
    const char* m_end;
    bool m_whole = true;
};

// Accepts a list of objects that each hold the four known keys exactly once, in any order. An
// unknown, repeated or missing key makes it give up.
std::optional<QList<SerpEntry>> quickSerp(const QByteArray& json) {
    StoredJsonWalk walk(json);
    QList<SerpEntry> entries;
    if (!walk.take('[')) {
        return std::nullopt;
    }
    // An empty list ends here. Otherwise the loop wants an element first and another after each
    // comma, so a trailing comma is refused.
    if (!walk.take(']')) {
        do {
            if (!walk.take('{')) {
                return std::nullopt;
            }
            std::optional<QString> appId;
            std::optional<QString> name;
            std::optional<QString> genre;
            std::optional<qint64> ratingCount;
            do {
                const std::optional<QString> key = walk.string();
                if (!key || !walk.take(':')) {
                    return std::nullopt;
                }
                // Picks the slot a text key fills. When that slot is already full, the key is a
                // repeat and falls through both branches below to the refusal.
                std::optional<QString>* text = *key == u"appId"  ? &appId
                                               : *key == u"name"  ? &name
                                               : *key == u"genre" ? &genre
                                                                  : nullptr;
                if (text && !*text) {
                    *text = walk.string();
                    if (!*text) {
                        return std::nullopt;
                    }
                } else if (*key == u"ratingCount" && !ratingCount) {
                    ratingCount = walk.wholeNumber();
                    if (!ratingCount) {
                        return std::nullopt;
                    }
                } else {
                    return std::nullopt;
                }
            } while (walk.take(','));
            if (!walk.take('}') || !appId || !name || !genre || !ratingCount) {
                return std::nullopt;
            }
            entries.append(SerpEntry{std::move(*appId), std::move(*name), std::move(*genre),
                                     *ratingCount});
        } while (walk.take(','));
        if (!walk.take(']')) {
            return std::nullopt;
        }
    }
    // Anything but whitespace after the closing bracket means the column is not one plain list.
    if (!walk.atEnd()) {
        return std::nullopt;
    }
    return entries;
}

// The list walk of quickSerp() with strings as elements. A column without bytes has no opening
// bracket, so it gives up as well.
std::optional<QStringList> quickStrings(const QByteArray& json) {
    StoredJsonWalk walk(json);
    QStringList strings;
    if (!walk.take('[')) {
        return std::nullopt;
    }
    if (!walk.take(']')) {
        do {
            std::optional<QString> text = walk.string();
            if (!text) {
                return std::nullopt;
            }
            strings.append(std::move(*text));
        } while (walk.take(','));
        if (!walk.take(']')) {
            return std::nullopt;
        }
    }
    if (!walk.atEnd()) {
        return std::nullopt;
    }
    return strings;
}

std::optional<QMap<QString, double>> quickProbabilities(const QByteArray& json) {
    StoredJsonWalk walk(json);
    QMap<QString, double> read;
    // Keys whose value is null. They are left out of the answer but remembered, so that {"a":
    // null, "a": 0.5} is still seen as a repeated key.
    QStringList nulls;
    if (!walk.take('{')) {
        return std::nullopt;
    }
    if (!walk.take('}')) {
        do {
            std::optional<QString> key = walk.string();
            // A repeated key is not settled here, since which of its values counts is up to the
            // full parser.
            if (!key || !walk.take(':') || read.contains(*key) || nulls.contains(*key)) {
                return std::nullopt;
            }
            if (walk.takeNull()) {
                nulls.append(std::move(*key));
                // In a do-while loop this jumps to the condition, so the comma after the null is
                // still taken.
                continue;
            }
            const std::optional<double> value = walk.number();
            if (!value) {
                return std::nullopt;
            }
            read.insert(std::move(*key), *value);
        } while (walk.take(','));
        if (!walk.take('}')) {
            return std::nullopt;
        }
    }
    if (!walk.atEnd()) {
        return std::nullopt;
    }
    return read;
}

// A present string; null, missing and other kinds do not read.
std::optional<QString> storedString(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

// A present number that is a whole one.
std::optional<qint64> storedWholeNumber(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble()) {
        return std::nullopt;
    }
    // toInteger() gives 0 for a number with a fraction. 2.5 thus becomes 0, differs from its own
    // double and is refused, while a real 0 passes.
    const qint64 integer = value.toInteger();
    if (static_cast<double>(integer) != value.toDouble()) {
        return std::nullopt;
    }
    return integer;
}

// Turns the parser's exception into none, so an unreadable column costs its own content and does
// not stop the reading of the run.
std::optional<QJsonArray> storedArray(const QByteArray& json) {
    try {
        return parseJsonArray(json);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

QList<SerpEntry> serp(const QByteArray& json) {
    if (std::optional<QList<SerpEntry>> quick = quickSerp(json)) {
        return std::move(*quick);
    }
    const std::optional<QJsonArray> array = storedArray(json);
    if (!array) {
        return {};
    }
    QList<SerpEntry> entries;
    entries.reserve(array->size());
    for (const QJsonValue& element : *array) {
        // One bad element empties the whole list, even after good ones, so a caller gets either
        // all stored results or none.
        if (!element.isObject()) {
            return {};
        }
        const QJsonObject object = element.toObject();
        std::optional<QString> appId = storedString(object, QLatin1StringView("appId"));
        std::optional<QString> name = storedString(object, QLatin1StringView("name"));
        std::optional<QString> genre = storedString(object, QLatin1StringView("genre"));
        const std::optional<qint64> ratingCount =
            storedWholeNumber(object, QLatin1StringView("ratingCount"));
        // All four fields are required here as in the quick walk, but further keys in the object
        // are ignored, where the walk gives up on them.
        if (!appId || !name || !genre || !ratingCount) {
            return {};
        }
        entries.append(SerpEntry{std::move(*appId), std::move(*name), std::move(*genre), *ratingCount});
    }
    return entries;
}

QStringList origins(const QByteArray& json) {
    if (std::optional<QStringList> quick = quickStrings(json)) {
        return std::move(*quick);
    }
    const std::optional<QJsonArray> array = storedArray(json);
    if (!array) {
        return {};
    }
    QStringList strings;
    strings.reserve(array->size());
    for (const QJsonValue& element : *array) {
        // As in serp(), one element that is not a string discards those already collected.
        if (!element.isString()) {
            return {};
        }
        strings.append(element.toString());
    }
    return strings;
}

QMap<QString, double> probabilities(const QByteArray& json) {
    if (std::optional<QMap<QString, double>> quick = quickProbabilities(json)) {
        return std::move(*quick);
    }
    QJsonObject object;
    try {
        object = parseJsonObject(json);
    } catch (const DecodingError&) {
        return {};
    }
    QMap<QString, double> read;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A null stands for a probability that was not finite, left out on reading.
        if (it.value().isNull()) {
            continue;
        }
        // Only null is passed over. Another kind, such as a string or a nested object, discards
        // the whole map with the probabilities already read.
        if (!it.value().isDouble()) {
            return {};
        }
        read.insert(it.key(), it.value().toDouble());
    }
    return read;
}

} // namespace vantora::StoredKeywordReading
