/*
 * Decodes gzip data one member after another and hands the bytes out in pieces. gunzip wraps the
 * caller's sink in a SinkOutput and runs unpack, whose loop has bodyStart step over a header,
 * Inflater::member decode the body into windows the Output lends, and then compares the trailer
 * with what was counted. Pieces reach the sink before their member's trailer is checked, so they
 * are confirmed only once gunzip returns. Malformed data ends the work with a GzipError.
 */
#include "platform/Gzip.h"

#include <algorithm>
#include <utility>

#include <zlib.h>

namespace vantora::Gzip {

namespace {

constexpr qsizetype kHeaderLength = 10;
constexpr qsizetype kTrailerLength = 8;
constexpr unsigned char kHeaderCrcFlag = 0x02;
constexpr unsigned char kExtraFlag = 0x04;
constexpr unsigned char kNameFlag = 0x08;
constexpr unsigned char kCommentFlag = 0x10;
// A header with one of these bits set is refused, since it may add fields that bodyStart cannot
// step over.
constexpr unsigned char kReservedFlags = 0xe0;
// zlib counts input in 32-bit units.
constexpr qsizetype kMostInputAtOnce = qsizetype(1) << 30;

QString messageFor(GzipError::Kind kind) {
    switch (kind) {
    case GzipError::Kind::notGzip:
        return QStringLiteral("The data is not gzip data.");
    case GzipError::Kind::truncated:
        return QStringLiteral("The gzip data is cut short.");
    case GzipError::Kind::inflateFailed:
        return QStringLiteral("The gzip data could not be unpacked.");
    case GzipError::Kind::crcMismatch:
        return QStringLiteral("The unpacked gzip data does not match its checksum.");
    case GzipError::Kind::trailingData:
        return QStringLiteral("The gzip data is followed by other data.");
    case GzipError::Kind::tooLarge:
        return QStringLiteral("The gzip data unpacks to more than it can reasonably hold.");
    case GzipError::Kind::sizeMismatch:
        break;
    }
    return QStringLiteral("The unpacked gzip data does not have the size it records.");
}

// Builds the value from the last byte down: bytes 34 12 give 0x12, then 0x1234. The caller makes
// sure the bytes are there.
quint32 littleEndian(const QByteArray& data, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // Where char is signed, a byte from 0x80 up would otherwise widen to a negative number and
        // set all the higher bits.
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    }
    return value;
}

bool startsMember(const QByteArray& data, qsizetype at) {
    return data.size() - at >= 2 && static_cast<unsigned char>(data[at]) == 0x1f &&
           static_cast<unsigned char>(data[at + 1]) == 0x8b;
}

// Where the DEFLATE body of the member starting at `at` begins.
qsizetype bodyStart(const QByteArray& data, qsizetype at) {
    const qsizetype size = data.size();
    // Tested before the length, so that short data with a method other than DEFLATE (8) is called
    // notGzip, not truncated.
    if (size - at >= 3 && data[at + 2] != 8) {
        throw GzipError(GzipError::Kind::notGzip);
    }
    if (size - at < kHeaderLength) {
        throw GzipError(GzipError::Kind::truncated);
    }
    const auto flags = static_cast<unsigned char>(data[at + 3]);
    if (flags & kReservedFlags) {
        throw GzipError(GzipError::Kind::notGzip);
    }
    qsizetype position = at + kHeaderLength;
    // Called before position moves on, so position never passes size and the subtraction never
    // goes negative.
    const auto need = [&](qsizetype bytes) {
        if (size - position < bytes) {
            throw GzipError(GzipError::Kind::truncated);
        }
    };
    if (flags & kExtraFlag) {
        need(2);
        const qsizetype extraLength = littleEndian(data, position, 2);
        position += 2;
        need(extraLength);
        position += extraLength;
    }
    // The order matters: the format puts the name before the comment, each ended by a zero byte.
    for (const unsigned char textFlag : {kNameFlag, kCommentFlag}) {
        if (flags & textFlag) {
            const qsizetype zero = data.indexOf('\0', position);
            if (zero < 0) {
                throw GzipError(GzipError::Kind::truncated);
            }
            position = zero + 1;
        }
    }
    if (flags & kHeaderCrcFlag) {
        need(2);
        position += 2;
    }
    need(1);
    return position;
}

// Where inflate writes: a window of free space at a time, then how much of it was filled.
class Output {
public:
    virtual ~Output() = default;
    virtual std::pair<char*, qsizetype> room() = 0;
    virtual void produced(qsizetype length) = 0;
};

class SinkOutput final : public Output {
public:
    SinkOutput(qint64 limit, qint64 inputSize, const Sink& sink)
        : m_limit(limit)
        , m_sink(sink)
        , m_chunk(chunkSize(limit, inputSize), Qt::Uninitialized) {}

    std::pair<char*, qsizetype> room() override { return {m_chunk.data(), m_chunk.size()}; }

    void produced(qsizetype length) override {
        if (length == 0) {
            return;
        }
        m_total += length;
        // The piece that crosses the limit is withheld whole; earlier pieces have already gone
        // out.
        if (m_total > m_limit) {
            throw GzipError(GzipError::Kind::tooLarge);
        }
        m_sink(m_chunk.constData(), length);
    }

    qint64 total() const { return m_total; }

private:
    // No bigger than all the output can be: a small segment should not cost a large buffer.
    static qsizetype chunkSize(qint64 limit, qint64 inputSize) {
        constexpr qint64 kLargest = 256 * 1024;
        // DEFLATE cannot expand more than about 1032 to 1.
        constexpr qint64 kMostExpansion = 1032;
        // One byte beyond a small limit is enough to notice that it is passed. With limit 1000 and
        // 100 bytes of input the chunk is min(1001, 103264) = 1001 bytes. The floor of 1 below
        // keeps inflate from getting an empty window.
        const qint64 room = limit < kLargest ? limit + 1 : kLargest;
        return qsizetype(std::max<qint64>(1, std::min(room, inputSize * kMostExpansion + 64)));
    }

    qint64 m_limit;
    const Sink& m_sink;
    QByteArray m_chunk;
    qint64 m_total = 0;
};

class Inflater {
public:
    Inflater() {
        // Negative window bits select raw DEFLATE, without a zlib or gzip wrapper, as bodyStart
        // has already passed the header.
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK) {
            throw GzipError(GzipError::Kind::inflateFailed);
        }
    }
    ~Inflater() { inflateEnd(&m_stream); }
    // A copy would have inflateEnd free the same zlib state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates one raw DEFLATE stream starting at `from`; returns where it ended, and the CRC-32
    // and length of what it produced.
    qsizetype member(const QByteArray& data, qsizetype from, Output& output, quint32& crc,
                     qint64& length) {
        // One decoder serves every member; the reset drops the last one's state but keeps its
        // memory.
        inflateReset(&m_stream);
        const char* base = data.constData();
        crc = quint32(crc32(0, nullptr, 0));
        length = 0;
        qsizetype consumed = from;
        m_stream.avail_in = 0;
        bool needInput = true;
        for (;;) {
            if (needInput) {
                const qsizetype left = data.size() - consumed;
                if (left == 0) {
                    // The body ends before its stream does.
                    throw GzipError(GzipError::Kind::truncated);
                }
                m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(base + consumed));
                m_stream.avail_in = uInt(std::min(left, kMostInputAtOnce));
            }
            const auto [window, windowLength] = output.room();
            m_stream.next_out = reinterpret_cast<Bytef*>(window);
            m_stream.avail_out = uInt(windowLength);
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that no progress was possible; the next round brings more
            // input or a fresh window.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                throw GzipError(GzipError::Kind::inflateFailed);
            }
            const qsizetype made = windowLength - qsizetype(m_stream.avail_out);
            crc = quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(window), size_t(made)));
            length += made;
            // next_in stops right behind the stream, so a trailer fed along with the body is not
            // counted as consumed.
            consumed = reinterpret_cast<const char*>(m_stream.next_in) - base;
            output.produced(made);
            if (status == Z_STREAM_END) {
                return consumed;
            }
            // A full window may mean that zlib still holds output, so that is fetched before new
            // input is sought. With 300 KiB of output and a 256 KiB window, the first round fills
            // the window and a later one takes the other 44 KiB.
            needInput = m_stream.avail_in == 0 && m_stream.avail_out != 0;
        }
    }

private:
    z_stream m_stream{};
};

bool onlyZeros(const QByteArray& data, qsizetype from) {
    return std::all_of(data.cbegin() + from, data.cend(), [](char c) { return c == '\0'; });
}

void unpack(const QByteArray& data, Output& output) {
    if (!isGzip(data)) {
        throw GzipError(GzipError::Kind::notGzip);
    }
    Inflater inflater;
    qsizetype at = 0;
    for (;;) {
        quint32 crc = 0;
        qint64 length = 0;
        const qsizetype end = inflater.member(data, bodyStart(data, at), output, crc, length);
        if (data.size() - end < kTrailerLength) {
            throw GzipError(GzipError::Kind::truncated);
        }
        // The trailer holds the CRC, then the length modulo 2^32: a member of 5 GiB records 1 GiB.
        if (littleEndian(data, end + 4, 4) != quint32(quint64(length) & 0xffffffffu)) {
            throw GzipError(GzipError::Kind::sizeMismatch);
        }
        if (littleEndian(data, end, 4) != crc) {
            throw GzipError(GzipError::Kind::crcMismatch);
        }
        at = end + kTrailerLength;
        if (at == data.size() || onlyZeros(data, at)) {
            return;
        }
        // Later members have their magic bytes tested here, since bodyStart takes them for
        // granted.
        if (!startsMember(data, at)) {
            throw GzipError(GzipError::Kind::trailingData);
        }
    }
}

} // namespace

GzipError::GzipError(Kind kind)
    : Error(messageFor(kind))
    , m_kind(kind) {}

bool isGzip(const QByteArray& data) {
    return startsMember(data, 0);
}

qint64 gunzip(const QByteArray& data, qint64 limit, const Sink& sink) {
    // One output serves all members, so the limit applies to their sum.
    SinkOutput output(limit, data.size(), sink);
    unpack(data, output);
    return output.total();
}

} // namespace vantora::Gzip
