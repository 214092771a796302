/*
 * Finds one top-level array in a JSON object's bytes and cuts it at its own commas, without
 * parsing a value. A single pass keeps the nesting depth and jumps over strings whole, so brackets
 * and commas inside text never count. It notes where the array opens and closes and the commas
 * directly inside it; the cutting starts only once the whole layout has been accepted.
 */
#include "reports/JsonRowsText.h"

#include <cstring>

namespace vantora {
namespace {

bool jsonRowsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Gives the text's size when nothing but space is left, so callers check the bound before reading
// the byte.
qsizetype jsonRowsSkipSpace(QByteArrayView text, qsizetype at) {
    while (at < text.size() && jsonRowsSpace(text[at])) {
        ++at;
    }
    return at;
}

// The index of the quote closing the string that opens at `open`, or -1. Strings make up half
// of a document, so they are passed over a quote at a time: a quote closes the string unless an
// odd number of backslashes escapes it.
qsizetype jsonRowsStringEnd(QByteArrayView text, qsizetype open) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* from = begin + open + 1;
    while (from < end) {
        const auto* quote = static_cast<const char*>(std::memchr(from, '"', size_t(end - from)));
        if (!quote) {
            return -1;
        }
        // Count the backslashes just before the quote: one escapes it, while two are an escaped
        // backslash and leave the quote to close the string. The byte before `from` is itself a
        // quote, so stopping there misses none.
        const char* before = quote;
        while (before > from && before[-1] == '\\') {
            --before;
        }
        if ((quote - before) % 2 == 0) {
            return quote - begin;
        }
        from = quote + 1;
    }
    return -1;
}

} // namespace

std::optional<JsonRowsText> JsonRowsText::split(QByteArrayView json, QByteArrayView key,
                                                int parts) {
    const qsizetype start = jsonRowsSkipSpace(json, 0);
    if (start >= json.size() || json[start] != '{' || parts < 1) {
        return std::nullopt;
    }
    int depth = 0;
    // True only where a string at depth 1 would be a key, which keeps a string value equal to the
    // key from matching.
    bool keyNext = false;
    bool keyFound = false;
    int found = 0;
    qsizetype open = -1;
    qsizetype close = -1;
    qsizetype end = -1;
    QList<qsizetype> commas;
    for (qsizetype at = start; at < json.size() && end < 0; ++at) {
        const char c = json[at];
        if (c == '"') {
            const qsizetype last = jsonRowsStringEnd(json, at);
            if (last < 0) {
                return std::nullopt;
            }
            if (depth == 1 && keyNext) {
                const QByteArrayView name = json.sliced(at + 1, last - at - 1);
                // Names are compared as raw bytes, so an escaped spelling of the key would
                // otherwise go unnoticed.
                if (name.contains('\\')) {
                    return std::nullopt;
                }
                keyFound = name == key;
                found += keyFound ? 1 : 0;
                keyNext = false;
            }
            // The loop's own step then moves past the closing quote.
            at = last;
            continue;
        }
        switch (c) {
        case ':':
            if (depth == 1 && keyFound) {
                keyFound = false;
                const qsizetype value = jsonRowsSkipSpace(json, at + 1);
                if (value >= json.size() || json[value] != '[') {
                    return std::nullopt;
                }
                open = value;
                // Jumping to the bracket skips the case that counts it, so the depth is set here.
                depth = 2;
                at = value;
            }
            break;
        case '{':
        case '[':
            ++depth;
            keyNext = depth == 1;
            break;
        case '}':
        case ']':
            if (depth == 2 && open >= 0 && close < 0) {
                close = at;
            }
            --depth;
            if (depth == 0) {
                end = at;
            }
            break;
        case ',':
            if (depth == 1) {
                keyNext = true;
            } else if (depth == 2 && open >= 0 && close < 0) {
                commas.append(at);
            }
            break;
        default:
            break;
        }
    }
    if (found != 1 || close < 0 || end < 0 || jsonRowsSkipSpace(json, end + 1) != json.size()) {
        return std::nullopt;
    }

    JsonRowsText text;
    text.rest.reserve(open + 2 + json.size() - close - 1);
    text.rest.append(json.first(open)).append("[]").append(json.sliced(close + 1));
    // Runs end at the commas nearest to even shares of the array's length.
    const qsizetype length = close - open;
    qsizetype from = open + 1;
    qsizetype comma = 0;
    for (int part = 1; part <= parts; ++part) {
        qsizetype to = close;
        if (part < parts) {
            // For {"m":[1,2,3,4]} in two parts, the brackets are at 5 and 13, so the goal is 5 + 8
            // * 1 / 2 = 9. The comma at 9 ends the first run, giving "1,2" and "3,4".
            const qsizetype goal = open + length * part / parts;
            while (comma < commas.size() && commas[comma] < goal) {
                ++comma;
            }
            if (comma >= commas.size()) {
                // No comma is left to cut at, so the last part takes everything up to the bracket;
                // fewer runs than `parts` come out.
                continue;
            }
            to = commas[comma++];
        }
        text.runs.append(json.sliced(from, to - from));
        from = to + 1;
        if (to == close) {
            break;
        }
    }
    return text;
}

} // namespace vantora
