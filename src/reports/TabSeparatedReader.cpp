#include "reports/TabSeparatedReader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QChar>
#include <QIODevice>
#include <QStringDecoder>

namespace vantora {

namespace {

constexpr qsizetype kChunk = qsizetype(256) << 10;

bool isTrimmedCodePoint(char32_t c) {
    return c == U'\t' || c == U' ' || (c > 0x7f && QChar::category(c) == QChar::Separator_Space);
}

// The code point of a well-formed UTF-8 sequence of `length` bytes, or none.
char32_t decode(const unsigned char* s, qsizetype length) {
    if (length == 2) {
        return char32_t((s[0] & 0x1f) << 6 | (s[1] & 0x3f));
    }
    if (length == 3) {
        return char32_t((s[0] & 0x0f) << 12 | (s[1] & 0x3f) << 6 | (s[2] & 0x3f));
    }
    return char32_t((s[0] & 0x07) << 18 | (s[1] & 0x3f) << 12 | (s[2] & 0x3f) << 6 |
                    (s[3] & 0x3f));
}

bool isContinuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

// The length of the multi-byte sequence a lead byte starts; 0 for anything else.
qsizetype sequenceLength(unsigned char lead) {
    if ((lead & 0xe0) == 0xc0) {
        return 2;
    }
    if ((lead & 0xf0) == 0xe0) {
        return 3;
    }
    if ((lead & 0xf8) == 0xf0) {
        return 4;
    }
    return 0;
}

// How many bytes the trimmable code point at the front of s takes; 0 when it is not one.
qsizetype trimmableAtFront(const unsigned char* s, qsizetype size) {
    if (s[0] < 0x80) {
        return s[0] == ' ' || s[0] == '\t' ? 1 : 0;
    }
    const qsizetype length = sequenceLength(s[0]);
    if (length == 0 || length > size) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(s[i])) {
            return 0;
        }
    }
    return isTrimmedCodePoint(decode(s, length)) ? length : 0;
}

// The same for the code point that ends s.
qsizetype trimmableAtBack(const unsigned char* s, qsizetype size) {
    const unsigned char last = s[size - 1];
    if (last < 0x80) {
        return last == ' ' || last == '\t' ? 1 : 0;
    }
    qsizetype start = size - 1;
    while (start > 0 && size - start < 4 && isContinuation(s[start])) {
        --start;
    }
    const qsizetype length = size - start;
    return sequenceLength(s[start]) == length && trimmableAtFront(s + start, length) == length
               ? length
               : 0;
}

} // namespace

namespace {

// A buffer as large as what is left of a device of known size, up to a chunk: most report
// files and every text in memory are small, and a chunk for each would cost more to get than
// to read. One spare byte lets the first read reach the end.
qsizetype firstBufferSize(const QIODevice& device) {
    if (device.isSequential()) {
        return kChunk;
    }
    const qint64 left = device.size() - device.pos();
    return qsizetype(std::clamp<qint64>(left + 1, 64, kChunk));
}

} // namespace

TabSeparatedReader::TabSeparatedReader(QIODevice& device)
    : m_device(device)
    , m_buffer(firstBufferSize(device), Qt::Uninitialized) {}

bool TabSeparatedReader::fill() {
    if (m_atEnd) {
        return false;
    }
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(m_end - m_begin));
        m_end -= m_begin;
        m_nextCr = m_nextCr >= m_begin ? m_nextCr - m_begin : -1;
        m_crSearchedTo = std::max<qsizetype>(m_crSearchedTo - m_begin, 0);
        m_begin = 0;
    }
    if (m_end == m_buffer.size()) {
        if (m_end > longestLine) {
            // Too long to be a line of a report: drop what is held and skip to its end.
            m_skipping = true;
            m_end = 0;
            m_nextCr = -1;
            m_crSearchedTo = 0;
        } else {
            m_buffer.resize(std::min(m_buffer.size() * 2, longestLine + 1 + kChunk));
        }
    }
    const qint64 read = m_device.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (read < 0) {
        m_failed = true;
    }
    if (read <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += qsizetype(read);
    return true;
}

qsizetype TabSeparatedReader::crBefore(qsizetype limit) {
    if (m_nextCr < m_begin) {
        m_crSearchedTo = std::max(m_crSearchedTo, m_begin);
        if (m_crSearchedTo >= limit) {
            return -1;
        }
        // The whole rest of the buffer at once: most data holds no CR at all.
        const char* base = m_buffer.constData();
        const auto* cr = static_cast<const char*>(
            std::memchr(base + m_crSearchedTo, '\r', size_t(m_end - m_crSearchedTo)));
        if (!cr) {
            m_crSearchedTo = m_end;
            return -1;
        }
        m_nextCr = cr - base;
        m_crSearchedTo = m_nextCr + 1;
    }
    return m_nextCr < limit ? m_nextCr : -1;
}

bool TabSeparatedReader::next(QByteArrayView& line) {
    if (m_atStart) {
        m_atStart = false;
        while (m_end - m_begin < 3 && fill()) {
        }
        // A byte-order mark opening the data is no part of the first line.
        if (QByteArrayView(m_buffer.constData() + m_begin, m_end - m_begin)
                .startsWith("\xEF\xBB\xBF")) {
            m_begin += 3;
        }
    }
    for (;;) {
        const char* data = m_buffer.constData();
        const qsizetype available = m_end - m_begin;
        const char* start = data + m_begin;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', size_t(available)));
        const qsizetype crAt = crBefore(newline ? newline - data : m_end);
        const char* cr = crAt >= 0 ? data + crAt : nullptr;
        const char* lineEnd = cr ? cr : newline;
        if (!lineEnd) {
            if (fill()) {
                continue;
            }
            if (m_failed) {
                return false;
            }
            // The last line has no end of its own.
            const qsizetype length = m_end - m_begin;
            const bool skipping = m_skipping;
            m_begin = m_end;
            m_skipping = false;
            if (skipping || length > longestLine) {
                ++m_skipped;
                return false;
            }
            if (length == 0) {
                return false;
            }
            // fill() may have moved or grown the buffer.
            line = QByteArrayView(m_buffer.constData() + m_end - length, length);
            return true;
        }
        const qsizetype length = lineEnd - start;
        m_begin += length + 1;
        // CR LF is one line end; an LF left for the next buffer only makes an empty line.
        if (cr && m_begin < m_end && data[m_begin] == '\n') {
            ++m_begin;
        }
        if (m_skipping || length > longestLine) {
            m_skipping = false;
            ++m_skipped;
            continue;
        }
        if (length == 0) {
            continue;
        }
        line = QByteArrayView(start, length);
        return true;
    }
}

qsizetype TabSeparatedReader::split(QByteArrayView line, QByteArrayView* fields, qsizetype most) {
    const char* at = line.data();
    const char* const end = at + line.size();
    const char* fieldStart = at;
    qsizetype count = 0;
    // Called once per field, returns whether the bound is reached.
    const auto tabAt = [&](const char* tab) {
        fields[count++] = QByteArrayView(fieldStart, tab - fieldStart);
        fieldStart = tab + 1;
        return count == most;
    };
    if (most <= 0) {
        return 0;
    }
#if defined(__SSE2__)
    // Report fields are short: sixteen bytes at a time beats a search call per field.
    const __m128i tab = _mm_set1_epi8('\t');
    for (; end - at >= 16; at += 16) {
        auto mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), tab)));
        for (; mask != 0; mask &= mask - 1) {
            if (tabAt(at + __builtin_ctz(mask))) {
                return count;
            }
        }
    }
#endif
    for (; at < end; ++at) {
        if (*at == '\t' && tabAt(at)) {
            return count;
        }
    }
    fields[count++] = QByteArrayView(fieldStart, end - fieldStart);
    return count;
}

QByteArrayView TabSeparatedReader::trimmedEnds(QByteArrayView field) {
    const auto* s = reinterpret_cast<const unsigned char*>(field.data());
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end) {
        const qsizetype length = trimmableAtFront(s + begin, end - begin);
        if (length == 0) {
            break;
        }
        begin += length;
    }
    while (end > begin) {
        const qsizetype length = trimmableAtBack(s + begin, end - begin);
        if (length == 0) {
            break;
        }
        end -= length;
    }
    return field.sliced(begin, end - begin);
}

QString TabSeparatedReader::text(QByteArrayView field) {
    // fromUtf8 would drop a byte-order mark opening the field, which is data here.
    thread_local QStringDecoder decoder(QStringConverter::Utf8,
                                        QStringConverter::Flag::Stateless |
                                            QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(field);
}

QStringList TabSeparatedReader::header(QByteArrayView line) {
    // As many fields as the line has, up to the bound: a few dozen, not the bound's worth.
    const auto tabs = qsizetype(std::count(line.begin(), line.end(), '\t'));
    QList<QByteArrayView> fields(std::min(tabs + 1, mostFields));
    fields.resize(split(line, fields.data(), fields.size()));
    QStringList names;
    names.reserve(fields.size());
    for (const QByteArrayView field : fields) {
        QString name = text(trimmed(field));
        name.remove(QChar(0xFEFF));
        names.append(name);
    }
    return names;
}

} // namespace vantora
