/*
 * Checks property list bytes and throws PlistError at the first thing it does not accept; a normal
 * return is the only sign of acceptance. The first eight bytes choose between a binary scan and an
 * XML scan. Both limit nesting and the range of dates, and look for zero and U+FEFF characters in
 * strings, without building any values. The binary scan must accept the trailer before it reads an
 * object, because its later bounds checks rest on the sizes and table offset found there.
 */
#include "platform/PlistGuard.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QDateTime>

#include "platform/PlistReader.h"

namespace vantora {

namespace {

// Past this many values, counting each shared one every time it is reached, a small file
// would unfold into a huge tree.
constexpr quint64 kMaxValues = 1'000'000;

[[noreturn]] void refuse() {
    throw PlistError();
}

// libplist keeps a date as whole seconds from 2001 in 32 bits.
bool dateFits(double secondsFrom2001) {
    // The upper bound is exclusive: 2147483647 is the last second that fits.
    return std::isfinite(secondsFrom2001) && secondsFrom2001 >= -2147483648.0 &&
           secondsFrom2001 < 2147483648.0;
}

// Goes from one '<' to the next, counting open elements and checking the text right after each
// opening tag. It keeps a reference to the bytes, so they must outlive it.
class XmlScan {
public:
    explicit XmlScan(const QByteArray& data)
        : m_data(data) {}

    void run() {
        // The scan compares single bytes. UTF-16 text, where '<' itself includes a zero byte, is
        // refused here too.
        if (m_data.contains('\0')) {
            refuse();
        }
        int depth = 0;
        qsizetype at = 0;
        // Each branch must leave at beyond the '<' it was given, or the loop would find the same
        // one again.
        while ((at = m_data.indexOf('<', at)) >= 0) {
            if (startsWith(at, "<?")) {
                at = skipPast(at, "?>");
            } else if (startsWith(at, "<!--")) {
                at = skipPast(at, "-->");
            } else if (startsWith(at, "<![CDATA[")) {
                at = skipPast(at, "]]>");
            } else if (startsWith(at, "<!")) {
                // A document type, perhaps with an internal subset in brackets.
                const qsizetype bracket = m_data.indexOf('[', at);
                const qsizetype close = m_data.indexOf('>', at);
                // With an internal subset, the first '>' may close a declaration inside the
                // brackets, so the end looked for is "]>".
                at = bracket >= 0 && bracket < close ? skipPast(bracket, "]>") : skipPast(at, ">");
            } else if (startsWith(at, "</")) {
                --depth;
                at = skipPast(at, ">");
            } else {
                const qsizetype close = m_data.indexOf('>', at);
                if (close < 0) {
                    refuse();
                }
                const bool selfClosing = m_data[close - 1] == '/';
                qsizetype nameEnd = at + 1;
                while (nameEnd < close && m_data[nameEnd] != ' ' && m_data[nameEnd] != '/' &&
                       m_data[nameEnd] != '\t' && m_data[nameEnd] != '\n' &&
                       m_data[nameEnd] != '\r') {
                    ++nameEnd;
                }
                // The name ends at white space or '/', so <plist version="1.0"> gives "plist".
                const QByteArray name = m_data.mid(at + 1, nameEnd - at - 1);
                at = close + 1;
                // An element such as <true/> has no end tag to lower the depth again, so it must
                // not raise it.
                if (selfClosing) {
                    continue;
                }
                // The plist element wraps the value, so it does not count.
                if (++depth > maxDepth() + 1) {
                    refuse();
                }
                // If no '<' follows, indexOf gives -1 and max makes the length zero, so the text
                // is empty.
                content(name,
                        m_data.mid(at, std::max<qsizetype>(m_data.indexOf('<', at), at) - at));
            }
        }
    }

private:
    static int maxDepth() { return PlistGuard::maxDepth; }

    bool startsWith(qsizetype at, const char* text) const {
        return QByteArrayView(m_data).sliced(at).startsWith(text);
    }

    qsizetype skipPast(qsizetype at, const char* end) const {
        const qsizetype found = m_data.indexOf(end, at);
        // A construct that is never closed refuses the whole file.
        if (found < 0) {
            refuse();
        }
        return found + qsizetype(std::strlen(end));
    }

    static void content(const QByteArray& name, const QByteArray& text) {
        if (name == "string" || name == "key") {
            // The text is still undecoded, so U+FEFF can appear as its three UTF-8 bytes or as a
            // character reference. It is refused only at the start, a reference to zero anywhere.
            if (text.startsWith("\xEF\xBB\xBF") || startsWithReference(text, 0xFEFF) ||
                hasReference(text, 0)) {
                refuse();
            }
        } else if (name == "date") {
            const QDateTime date =
                QDateTime::fromString(QString::fromUtf8(text.trimmed()), Qt::ISODate);
            if (!date.isValid() ||
                !dateFits(double(date.toSecsSinceEpoch() - PlistGuard::epochOffset))) {
                refuse();
            }
        } else if (name == "integer") {
            bool ok = false;
            // Base 10 is explicit, so "0x10" fails, as do empty text and values beyond signed 64
            // bits: 9223372036854775807 passes, one more does not.
            text.trimmed().toLongLong(&ok, 10);
            if (!ok) {
                refuse();
            }
        }
    }

    // The code point of a character reference ("&#65279;", "&#xFEFF;") at the start, or -1.
    static qint64 referenceAt(const QByteArray& text, qsizetype at, qsizetype* end) {
        if (!QByteArrayView(text).sliced(at).startsWith("&#")) {
            return -1;
        }
        const bool hex = at + 2 < text.size() && (text[at + 2] == 'x' || text[at + 2] == 'X');
        // For "&#xFEFF;" the digits start at 3 and the semicolon is at 7, so "FEFF" is read in
        // base 16 as 65279.
        const qsizetype from = at + (hex ? 3 : 2);
        const qsizetype semicolon = text.indexOf(';', from);
        if (semicolon < 0) {
            return -1;
        }
        bool ok = false;
        const qint64 code = text.mid(from, semicolon - from).toLongLong(&ok, hex ? 16 : 10);
        *end = semicolon + 1;
        return ok ? code : -1;
    }

    static bool startsWithReference(const QByteArray& text, qint64 code) {
        qsizetype end = 0;
        return referenceAt(text, 0, &end) == code;
    }

    static bool hasReference(const QByteArray& text, qint64 code) {
        // Resumes just past the "&#", so a malformed reference does not hide a later one.
        for (qsizetype at = text.indexOf("&#"); at >= 0; at = text.indexOf("&#", at + 2)) {
            qsizetype end = 0;
            if (referenceAt(text, at, &end) == code) {
                return true;
            }
        }
        return false;
    }

    const QByteArray& m_data;
};

// Reads the trailer, then walks the objects reachable from the top one, checking each as it is
// first met. It points into the caller's bytes, which must outlive it.
class BinaryScan {
public:
    explicit BinaryScan(const QByteArray& data)
        : m_data(reinterpret_cast<const uchar*>(data.constData()))
        , m_size(quint64(data.size())) {}

    void run() {
        // Room for the 8-byte header and the 32-byte trailer, so the subtractions of 32 below
        // cannot wrap.
        if (m_size < 8 + 32) {
            refuse();
        }
        const uchar* trailer = m_data + m_size - 32;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_count = number(trailer + 8, 8);
        const quint64 top = number(trailer + 16, 8);
        m_table = number(trailer + 24, 8);
        // The order matters: m_offsetSize is known to be nonzero before the division, and m_table
        // to be in range before the subtraction. Dividing avoids a product that could overflow.
        // With 100 bytes and the table at 60, 8 bytes remain, enough for 8 one-byte offsets.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 ||
            m_count == 0 || m_count > m_size || top >= m_count || m_table < 8 ||
            m_table > m_size - 32 || m_count > (m_size - 32 - m_table) / m_offsetSize) {
            refuse();
        }
        walk(top);
    }

private:
    // Open objects are on the current path from the top; Done ones have their height and value
    // count settled.
    enum class State : uchar { Unseen, Open, Done };

    quint64 number(const uchar* at, int bytes) const {
        // Big-endian, at most 8 bytes. It checks no bounds, so callers make sure of the range
        // first.
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = (value << 8) | at[i];
        }
        return value;
    }

    // Checks bytes [offset, offset + length) lie before the offset table.
    void need(quint64 offset, quint64 length) const {
        // Written as a subtraction because offset + length could wrap; the first test keeps the
        // difference from wrapping.
        if (offset > m_table || length > m_table - offset) {
            refuse();
        }
    }

    quint64 offsetOf(quint64 object) const {
        // object must be below m_count, which run() checks for the top object and children() for
        // each reference.
        const quint64 offset = number(m_data + m_table + object * m_offsetSize, m_offsetSize);
        need(offset, 1);
        return offset;
    }

    // The object's length field and where its contents start.
    std::pair<quint64, quint64> lengthOf(quint64 offset) const {
        const uchar info = m_data[offset] & 0x0f;
        // A low nibble of 15 means that an integer object with the real length follows. Bytes 5F
        // 10 20 give length 32, with contents starting at offset + 3.
        if (info != 0x0f) {
            return {info, offset + 1};
        }
        need(offset + 1, 1);
        const uchar marker = m_data[offset + 1];
        if ((marker & 0xf0) != 0x10 || (marker & 0x0f) > 3) {
            refuse();
        }
        const int bytes = 1 << (marker & 0x0f);
        need(offset + 2, quint64(bytes));
        return {number(m_data + offset + 2, bytes), offset + 2 + quint64(bytes)};
    }

    // The references an array, set or dictionary holds; checks every other kind of object.
    std::vector<quint64> children(quint64 object) const {
        const quint64 offset = offsetOf(object);
        const uchar marker = m_data[offset];
        const uchar kind = marker >> 4;
        switch (kind) {
        case 0x1: {
            const int bytes = 1 << (marker & 0x0f);
            if (bytes > 16) {
                refuse();
            }
            need(offset + 1, quint64(bytes));
            // A 16-byte integer is in range only as a signed 64-bit value's sign extension.
            if (bytes == 16) {
                const quint64 high = number(m_data + offset + 1, 8);
                // Byte 9 opens the low half and carries its sign bit. 2^63 has a zero high half
                // but that bit set, so it is refused.
                const bool negative = m_data[offset + 9] & 0x80;
                if (high != (negative ? ~quint64(0) : 0)) {
                    refuse();
                }
            }
            return {};
        }
        case 0x3: {
            need(offset + 1, 8);
            const quint64 bits = number(m_data + offset + 1, 8);
            double seconds = 0;
            std::memcpy(&seconds, &bits, sizeof seconds);
            // Rounded down before the test: 2147483647.9 passes as 2147483647, while -2147483648.5
            // becomes -2147483649 and is refused.
            if (!dateFits(std::floor(seconds))) {
                refuse();
            }
            return {};
        }
        case 0x5: {
            const auto [length, start] = lengthOf(offset);
            need(start, length);
            if (std::memchr(m_data + start, 0, length)) {
                refuse();
            }
            return {};
        }
        case 0x6: {
            const auto [length, start] = lengthOf(offset);
            // Bounds length before it is doubled, so the product cannot wrap and slip past need().
            if (length > m_size) {
                refuse();
            }
            need(start, length * 2);
            for (quint64 i = 0; i < length; ++i) {
                const quint64 unit = number(m_data + start + 2 * i, 2);
                if (unit == 0 || (i == 0 && unit == 0xFEFF)) {
                    refuse();
                }
            }
            return {};
        }
        case 0xA:
        case 0xC:
        case 0xD: {
            const auto [length, start] = lengthOf(offset);
            // A dictionary of n entries holds n key references and then n value references.
            const quint64 refs = kind == 0xD ? length * 2 : length;
            // Keeps both products from wrapping and limits what reserve() may ask for by the
            // file's size.
            if (length > m_size || refs > m_size / m_refSize) {
                refuse();
            }
            need(start, refs * m_refSize);
            std::vector<quint64> list;
            list.reserve(refs);
            for (quint64 i = 0; i < refs; ++i) {
                const quint64 ref = number(m_data + start + i * m_refSize, m_refSize);
                // walk() uses references as indexes into vectors of m_count elements.
                if (ref >= m_count) {
                    refuse();
                }
                list.push_back(ref);
            }
            return list;
        }
        default:
            return {};
        }
    }

    // Depth-first without recursion; each object is looked at once, and its height (and the
    // number of values it unfolds into) computed from its children's.
    void walk(quint64 top) {
        struct Frame {
            quint64 object;
            std::vector<quint64> children;
            size_t next = 0;
        };
        std::vector<State> state(m_count, State::Unseen);
        std::vector<int> height(m_count, 0);
        std::vector<quint64> values(m_count, 1);
        std::vector<Frame> stack;
        stack.push_back({top, children(top)});
        state[top] = State::Open;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.children.size()) {
                const quint64 child = frame.children[frame.next++];
                // A child that is still open lies on the path to itself, so the objects form a
                // cycle.
                if (state[child] == State::Open) {
                    refuse();
                }
                if (state[child] == State::Unseen) {
                    // Limits the stack to maxDepth + 1 frames while going down.
                    if (stack.size() > size_t(PlistGuard::maxDepth)) {
                        refuse();
                    }
                    state[child] = State::Open;
                    std::vector<quint64> grandchildren = children(child);
                    stack.push_back({child, std::move(grandchildren)});
                }
                // push_back may have moved the frames, so the reference is taken anew on the next
                // turn.
                continue;
            }
            // By now each child is Done. An object without children gets height 1 and counts as
            // one value.
            int deepest = 0;
            quint64 total = 1;
            for (const quint64 child : frame.children) {
                deepest = std::max(deepest, height[child]);
                // Shared children are added once for each reference. If each array holds the one
                // below it twice, the counts run 1, 3, 7 and pass the limit at the nineteenth
                // array with 1,048,575. Testing after each addition also keeps the sum from
                // overflowing.
                total += values[child];
                if (total > kMaxValues) {
                    refuse();
                }
            }
            height[frame.object] = deepest + 1;
            values[frame.object] = total;
            // The stack test alone is not enough: a Done child reached again by a longer path is
            // not pushed, so only its stored height shows the full depth.
            if (height[frame.object] > PlistGuard::maxDepth + 1) {
                refuse();
            }
            state[frame.object] = State::Done;
            stack.pop_back();
        }
    }

    const uchar* m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_table = 0;
};

} // namespace

void PlistGuard::check(const QByteArray& data) {
    // Size comes first, since the scans' work and the binary scan's tables grow with it.
    if (data.isEmpty() || data.size() > maxBytes) {
        refuse();
    }
    if (data.startsWith("bplist00")) {
        BinaryScan(data).run();
    } else {
        XmlScan(data).run();
    }
}

} // namespace vantora
