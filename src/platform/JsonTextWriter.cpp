/*
 * Appends JSON text to m_out as the caller names values, keys and containers. Each value passes
 * through beginValue, which uses m_afterKey and the m_empty stack to decide whether a comma and a
 * line break come first. Opening a container pushes an entry on m_empty and closing pops it, so
 * the calls must be balanced, and inside an object each value must follow a key. Strings are
 * copied in plain runs, and the characters between the runs go through ascii, utf8 or escape.
 */
#include "platform/JsonTextWriter.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vantora {

namespace {

// How a JSON string holds each ASCII character: 0 copies it, a letter follows a backslash, 'u'
// gives the \u00XX form.
constexpr std::array<char, 128> escapeTable(bool escapeSlashes) {
    // Entries start at 0, meaning copy. The control characters are filled in first, as the short
    // forms below overwrite some of them: '\n' is 'u' for a moment and then 'n'.
    std::array<char, 128> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[size_t(c)] = 'u';
    }
    table['"'] = '"';
    table['\\'] = '\\';
    table['/'] = escapeSlashes ? '/' : 0;
    table['\n'] = 'n';
    table['\t'] = 't';
    table['\r'] = 'r';
    table['\b'] = 'b';
    table['\f'] = 'f';
    return table;
}

// Both tables are built at compile time and are static, so the returned reference stays valid.
const std::array<char, 128>& escapes(bool escapeSlashes) {
    static constexpr std::array<char, 128> withSlashes = escapeTable(true);
    static constexpr std::array<char, 128> withoutSlashes = escapeTable(false);
    return escapeSlashes ? withSlashes : withoutSlashes;
}

constexpr char hexDigits[] = "0123456789abcdef";

} // namespace

void JsonTextWriter::null() {
    beginValue();
    m_out.append("null");
}

void JsonTextWriter::boolean(bool value) {
    beginValue();
    m_out.append(value ? "true" : "false");
}

void JsonTextWriter::number(double number) {
    if (!std::isfinite(number)) {
        if (m_options.nonFiniteFails) {
            throw EncodingError(
                QStringLiteral("A number that is not finite cannot be written as JSON."));
        }
        // null() calls beginValue itself; calling it here as well would write a second separator
        // in an array.
        null();
        return;
    }
    // Below 1e15 every whole double is exact as an integer, and the cast is in range.
    if (std::trunc(number) == number && std::fabs(number) < 1e15) {
        // 3.0 comes out as 3, and minus zero as 0 because the cast drops its sign.
        integer(static_cast<qint64>(number));
        return;
    }
    beginValue();
    // The longest result is 24 characters, as in -1.7976931348623157e+308. Examples: 0.1 gives 0.1
    // and 1e20 gives 1e+20.
    char buffer[32];
    // Larger whole numbers take the exponent form: the plain form would spell out digits the
    // double never held.
    const std::to_chars_result result =
        std::trunc(number) == number
            ? std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonTextWriter::integer(qint64 number) {
    beginValue();
    // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no terminator,
    // so the length comes from result.ptr.
    char buffer[24];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonTextWriter::string(const QString& text) {
    beginValue();
    m_out.append('"');
    const qsizetype size = text.size();
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        // A run of printable ASCII that needs no escape goes in at once.
        qsizetype plain = i;
        // A slash ends the run under either option, because ascii() is where escapeSlashes is
        // looked up.
        while (plain < size && units[plain] >= 0x20 && units[plain] < 0x7f &&
               units[plain] != u'"' && units[plain] != u'\\' && units[plain] != u'/') {
            ++plain;
        }
        if (plain > i) {
            const qsizetype start = m_out.size();
            m_out.resize(start + (plain - i));
            // Taken after the resize, which may move the buffer.
            char* out = m_out.data() + start;
            for (qsizetype j = i; j < plain; ++j) {
                *out++ = char(units[j]);
            }
            // i now stands on the unit that ended the run; it is handled below in this same pass.
            i = plain;
            if (i == size) {
                break;
            }
        }
        const char16_t unit = units[i];
        if (unit < 0x80) {
            ascii(char(unit));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                   QChar::isLowSurrogate(units[i + 1])) {
            utf8(QChar::surrogateToUcs4(unit, units[i + 1]));
            // The low half was written with the high one and must not be seen again as a lone
            // surrogate.
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // A lone surrogate has no UTF-8 form; the escape keeps it instead of a "?".
            escape(unit);
        } else {
            utf8(unit);
        }
    }
    m_out.append('"');
}

void JsonTextWriter::openArray() {
    beginValue();
    m_out.append('[');
    // True until the first element, which therefore gets no comma.
    m_empty.push_back(true);
}

void JsonTextWriter::closeArray() {
    close(']');
}

void JsonTextWriter::openObject() {
    beginValue();
    m_out.append('{');
    m_empty.push_back(true);
}

void JsonTextWriter::key(const QString& name) {
    separate();
    // The key is written as a string, but is no element of its own.
    m_afterKey = true;
    string(name);
    m_out.append(m_options.pretty ? " : " : ":");
    // string() cleared the flag through its own beginValue, so it is set again for the member's
    // value to follow the colon without a comma.
    m_afterKey = true;
}

void JsonTextWriter::closeObject() {
    close('}');
}

// At the top level m_empty has no entry, and separate() must not be called then because it reads
// the last one.
void JsonTextWriter::beginValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // Inside an object every value follows its key; only arrays separate their elements.
    if (!m_empty.empty()) {
        separate();
    }
}

void JsonTextWriter::separate() {
    if (!m_empty.back()) {
        m_out.append(',');
    }
    m_empty.back() = false;
    if (m_options.pretty) {
        // The depth counts the container being filled, so members of a top-level object are
        // indented by two spaces.
        newline(qsizetype(m_empty.size()));
    }
}

void JsonTextWriter::close(char bracket) {
    // The entry is read before it is popped, and the pop comes before the line break so that the
    // bracket lines up with the parent's level. An empty container stays "[]" or "{}" even when
    // pretty.
    const bool empty = m_empty.back();
    m_empty.pop_back();
    if (!empty && m_options.pretty) {
        newline(qsizetype(m_empty.size()));
    }
    m_out.append(bracket);
}

void JsonTextWriter::newline(qsizetype depth) {
    m_out.append('\n');
    m_out.append(2 * depth, ' ');
}

// Takes only characters below 0x80, as they index a table of 128 entries.
void JsonTextWriter::ascii(char c) {
    const char escape = escapes(m_options.escapeSlashes)[static_cast<unsigned char>(c)];
    if (escape == 0) {
        m_out.append(c);
    } else if (escape == 'u') {
        this->escape(char16_t(c));
    } else {
        m_out.append('\\');
        m_out.append(escape);
    }
}

// Expects a code of 0x80 or above that is no surrogate. U+00E9 gives c3 a9, U+20AC gives e2 82 ac
// and U+1F600 gives f0 9f 98 80; each byte after the first carries six bits.
void JsonTextWriter::utf8(char32_t code) {
    if (code < 0x800) {
        m_out.append(char(0xc0 | (code >> 6)));
    } else {
        if (code < 0x10000) {
            m_out.append(char(0xe0 | (code >> 12)));
        } else {
            m_out.append(char(0xf0 | (code >> 18)));
            m_out.append(char(0x80 | ((code >> 12) & 0x3f)));
        }
        m_out.append(char(0x80 | ((code >> 6) & 0x3f)));
    }
    m_out.append(char(0x80 | (code & 0x3f)));
}

void JsonTextWriter::escape(char16_t unit) {
    m_out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) {
        m_out.append(hexDigits[(unit >> shift) & 0xf]);
    }
}

void JsonTextWriter::appendEscapedUtf8(QByteArray& out, const QByteArray& text,
                                       bool escapeSlashes) {
    const std::array<char, 128>& table = escapes(escapeSlashes);
    const auto escapeOf = [&table](char c) {
        const auto unit = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to multi-byte characters and are copied; they would also lie
        // outside the table.
        return unit < 0x80 ? table[unit] : char(0);
    };
    qsizetype length = 0;
    for (const char c : text) {
        const char escape = escapeOf(c);
        // Must match what the second loop writes, or the buffer ends up too short or too long. For
        // an "a" and a line feed this is 1 + 2 = 3.
        length += escape == 0 ? 1 : escape == 'u' ? 6 : 2;
    }
    const qsizetype start = out.size();
    out.resize(start + length);
    char* at = out.data() + start;
    for (const char c : text) {
        const char escape = escapeOf(c);
        if (escape == 0) {
            *at++ = c;
            continue;
        }
        *at++ = '\\';
        *at++ = escape;
        // Only characters below 0x20 get this form, so the first two digits are zeros.
        if (escape == 'u') {
            *at++ = '0';
            *at++ = '0';
            *at++ = hexDigits[(c >> 4) & 0xf];
            *at++ = hexDigits[c & 0xf];
        }
    }
}

} // namespace vantora
