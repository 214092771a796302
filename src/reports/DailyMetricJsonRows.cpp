/*
 * Turns the text of JSON row objects into a list of metrics in one forward pass, and gives no
 * result as soon as something falls outside the narrow form it knows. A cursor recognises tokens,
 * the row reader matches each key and sends its value to the right member, and two text tables
 * turn repeated dates and territories into shared strings. The cursor does not back up: after a
 * failed string or number it may stand in the middle of a token, so the failure has to travel up
 * and end the read.
 */
#include "reports/DailyMetricJsonRows.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <unordered_map>

#include "reports/BytesHash.h"

namespace vantora::DailyMetricJsonRows {

namespace {

// The keys in the order the writer sorts them, which is the order tried first.
enum class Key {
    // An index into kKeyNames is cast straight to Key, so both lists must keep the same names in
    // the same order. If one is changed alone, values land in the wrong members.
    date, firstDownloads, impressions, newPayers, newProceeds, pageViews, paidStarts, payers,
    proceeds, purchases, redownloads, source, territory, trialConversions, trialStarts
};
constexpr std::array<std::string_view, 15> kKeyNames = {
    "date",     "firstDownloads", "impressions", "newPayers", "newProceeds",
    "pageViews", "paidStarts",    "payers",      "proceeds",  "purchases",
    "redownloads", "source",      "territory",   "trialConversions", "trialStarts"};
// One bit per key: 15 names give 2^15 - 1 = 32767, the value `seen` reaches when a row has had
// each key once.
constexpr quint32 kAllKeys = (1U << kKeyNames.size()) - 1;
// The shortest text a row can have: its keys, each quoted and followed by a colon, the commas
// between them and the braces, two empty strings, "other" and a digit for each number.
constexpr qsizetype kShortestRow = [] {
    // The names add up to 144 characters, and 15 times 4 for quotes, colon and comma makes 204.
    // Taking off the one comma too many and adding braces, strings and digits gives 228. The
    // figure only sizes a reservation.
    qsizetype length = 0;
    for (const std::string_view name : kKeyNames) {
        length += qsizetype(name.size()) + 3 + 1;
    }
    return length - 1 + 2 + 2 * 2 + 7 + 12;
}();
// Counts of up to 18 digits fit a qint64 whatever they are.
constexpr qsizetype kMostDigits = 18;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A position in the text and the few JSON forms a row is made of.
class Cursor {
public:
    explicit Cursor(QByteArrayView text)
        : m_at(text.data())
        , m_end(text.data() + text.size()) {}

    bool atEnd() {
        skipSpace();
        return m_at == m_end;
    }

    // Skips white space even when the character is not there, but consumes the character only on a
    // match, so a caller can try one and then another, as row does with ',' and '}'.
    bool take(char c) {
        skipSpace();
        if (m_at < m_end && *m_at == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // A string of printable ASCII without escapes.
    bool plainString(std::string_view& text) {
        if (!take('"')) {
            return false;
        }
        // Starts after the quote, so spaces inside the string are kept. The resulting view points
        // into the input and is valid only as long as that text.
        const char* start = m_at;
        for (; m_at < m_end && *m_at != '"'; ++m_at) {
            const auto c = static_cast<unsigned char>(*m_at);
            if (c < 0x20 || c > 0x7e || c == '\\') {
                return false;
            }
        }
        if (m_at == m_end) {
            return false;
        }
        text = std::string_view(start, size_t(m_at - start));
        ++m_at;
        return true;
    }

    // A number in JSON's grammar; `whole` when it has neither fraction nor exponent.
    bool number(std::string_view& text, bool& whole) {
        skipSpace();
        const char* start = m_at;
        if (m_at < m_end && *m_at == '-') {
            ++m_at;
        }
        // A leading zero stands alone, as JSON demands. For "012" the number ends after "0", and
        // the row then fails because neither a comma nor a brace follows.
        if (m_at < m_end && *m_at == '0') {
            ++m_at;
        } else if (m_at < m_end && isDigit(*m_at)) {
            skipDigits();
        } else {
            return false;
        }
        whole = true;
        if (m_at < m_end && *m_at == '.') {
            whole = false;
            ++m_at;
            // A point or an exponent needs at least one digit after it, so "12." and "1e" are
            // refused.
            if (!skipDigits()) {
                return false;
            }
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            ++m_at;
            if (m_at < m_end && (*m_at == '+' || *m_at == '-')) {
                ++m_at;
            }
            if (!skipDigits()) {
                return false;
            }
        }
        text = std::string_view(start, size_t(m_at - start));
        return true;
    }

private:
    void skipSpace() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) {
            ++m_at;
        }
    }

    bool skipDigits() {
        const char* start = m_at;
        while (m_at < m_end && isDigit(*m_at)) {
            ++m_at;
        }
        return m_at > start;
    }

    const char* m_at;
    const char* m_end;
};

// A whole number as the general reader keeps it: exactly, as a 64-bit integer.
bool wholeNumber(std::string_view text, qint64& value) {
    // The text comes from Cursor::number and so has at least one digit, which front() relies on.
    // The sign is not counted towards the digit limit: "-120" builds 1, 12, 120 and is then
    // negated. The limit is checked before the loop, so the multiplication cannot overflow.
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (qsizetype(digits.size()) > kMostDigits) {
        return false;
    }
    value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    return true;
}

// Rows repeat a few dates and storefronts, so each text is made once and shared.
class Texts {
public:
    const QString& text(std::string_view bytes) {
        // Neighbouring rows often carry the same text, and this comparison then saves the hashing.
        // The pointer is tested first because m_lastBytes starts out empty and would otherwise
        // match an empty string before anything is stored.
        if (m_last && bytes == m_lastBytes) {
            return *m_last;
        }
        auto found = m_texts.find(bytes);
        if (found == m_texts.end()) {
            found = m_texts
                        .emplace(std::string(bytes),
                                 QString::fromLatin1(bytes.data(), qsizetype(bytes.size())))
                        .first;
        }
        // Remembers the map's own key, not the caller's view. Elements of an unordered_map stay
        // where they are when it rehashes, so the view, the pointer and the returned reference
        // remain valid while the table lives.
        m_lastBytes = found->first;
        m_last = &found->second;
        return found->second;
    }

private:
    std::unordered_map<std::string, QString, BytesHash, std::equal_to<>> m_texts;
    std::string_view m_lastBytes;
    const QString* m_last = nullptr;
};

std::optional<DiscoverySource> sourceOf(std::string_view text) {
    for (const DiscoverySource source : allDiscoverySources) {
        if (rawValue(source) == QLatin1StringView(text.data(), qsizetype(text.size()))) {
            return source;
        }
    }
    return std::nullopt;
}

class RowReader {
public:
    explicit RowReader(QByteArrayView text)
        : m_in(text) {}

    std::optional<QList<DailyMetric>> rows(qsizetype textSize) {
        QList<DailyMetric> rows;
        // Room for as many rows as the text can hold, so that the list never grows by copying.
        rows.reserve(textSize / kShortestRow + 1);
        // Text that is empty or only white space is a valid empty array and gives an empty list,
        // which differs from the nullopt of a failed read.
        if (m_in.atEnd()) {
            return rows;
        }
        // A comma promises another row, so a trailing comma fails in row() when no brace follows.
        // Rows already read are dropped with the list on failure.
        do {
            if (!row(rows.emplaceBack())) {
                return std::nullopt;
            }
        } while (m_in.take(','));
        if (!m_in.atEnd()) {
            return std::nullopt;
        }
        return rows;
    }

private:
    bool row(DailyMetric& metric) {
        if (!m_in.take('{')) {
            return false;
        }
        quint32 seen = 0;
        size_t guess = 0;
        do {
            std::string_view name;
            if (!m_in.plainString(name) || !m_in.take(':')) {
                return false;
            }
            // Tries the key after the previous one first, so a row in the writer's order needs one
            // comparison per key. Any other order falls back to a search from the start. After the
            // last key the guess is 15, and the size check keeps it from indexing past the names.
            size_t key = guess < kKeyNames.size() && kKeyNames[guess] == name ? guess : 0;
            while (key < kKeyNames.size() && kKeyNames[key] != name) {
                ++key;
            }
            // Refuses an unknown key, and also one whose bit is already set, so a repeated key
            // never overwrites the earlier value.
            if (key == kKeyNames.size() || (seen & (1U << key)) != 0) {
                return false;
            }
            seen |= 1U << key;
            guess = key + 1;
            if (!value(Key(key), metric)) {
                return false;
            }
        } while (m_in.take(','));
        // The closing brace alone is not enough: a row lacking a key leaves its bit clear and is
        // refused, rather than keeping a default zero for it.
        return m_in.take('}') && seen == kAllKeys;
    }

    bool value(Key key, DailyMetric& metric) {
        switch (key) {
        case Key::date:
        case Key::territory:
        case Key::source: {
            std::string_view text;
            if (!m_in.plainString(text)) {
                return false;
            }
            if (key == Key::source) {
                const std::optional<DiscoverySource> source = sourceOf(text);
                // The fallback value is never seen outside, since an unknown source returns false
                // and the whole read is given up.
                metric.source = source.value_or(DiscoverySource::other);
                return source.has_value();
            }
            (key == Key::date ? metric.date : metric.territory) =
                (key == Key::date ? m_dates : m_territories).text(text);
            return true;
        }
        case Key::proceeds:
        case Key::newProceeds:
            return amount(key == Key::proceeds ? metric.proceeds : metric.newProceeds);
        case Key::firstDownloads:
            return count(metric.firstDownloads);
        case Key::impressions:
            return count(metric.impressions);
        case Key::newPayers:
            return count(metric.newPayers);
        case Key::pageViews:
            return count(metric.pageViews);
        case Key::paidStarts:
            return count(metric.paidStarts);
        case Key::payers:
            return count(metric.payers);
        case Key::purchases:
            return count(metric.purchases);
        case Key::redownloads:
            return count(metric.redownloads);
        case Key::trialConversions:
            return count(metric.trialConversions);
        case Key::trialStarts:
            return count(metric.trialStarts);
        }
        return false;
    }

    bool count(qint64& value) {
        std::string_view text;
        bool whole = false;
        // The checks run left to right: 5.0 and 5e0 are numbers but not `whole`, so they are left
        // to the general reader, which can accept them as integers.
        return m_in.number(text, whole) && whole && wholeNumber(text, value);
    }

    bool amount(double& value) {
        std::string_view text;
        bool whole = false;
        if (!m_in.number(text, whole)) {
            return false;
        }
        // A whole number is kept as an integer and widened, as the general reader does.
        if (whole) {
            qint64 integer = 0;
            if (!wholeNumber(text, integer)) {
                return false;
            }
            value = double(integer);
            return true;
        }
        // from_chars ignores the locale, so the point is the decimal sign everywhere. A value out
        // of range for a double, such as 1e999, gives an error and ends the read.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }

    Cursor m_in;
    // Two tables rather than one, because each remembers only its latest text. Dates and
    // territories alternate within a row and would keep displacing each other in a shared one.
    Texts m_dates;
    Texts m_territories;
};

} // namespace

// The text need only live for the duration of the call, since the rows hold their own strings and
// not views into it.
std::optional<QList<DailyMetric>> read(QByteArrayView elements) {
    return RowReader(elements).rows(elements.size());
}

} // namespace vantora::DailyMetricJsonRows
