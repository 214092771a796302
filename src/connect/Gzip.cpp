/*
 * Unpacks a gzip member in three steps: walk the variable-length header to find where the body
 * starts, inflate the body, then compare the output's length with the one recorded in the last
 * four bytes. The header helpers may step past the end of the data; a single bounds check before
 * inflating catches that.
 */
#include "connect/Gzip.h"

#include <zlib.h>

namespace vantora::Gzip {

namespace {

constexpr qsizetype kHeaderLength = 10;
constexpr qsizetype kTrailerLength = 8;
constexpr unsigned char kExtraFlag = 0x04;
constexpr unsigned char kNameFlag = 0x08;
constexpr unsigned char kCommentFlag = 0x10;
constexpr unsigned char kHeaderCrcFlag = 0x02;

// There is no default label, so a compiler can warn when a new kind lacks a message. The last kind
// breaks out to the final return, which ends every path with a value.
QString messageFor(GzipError::Kind kind) {
    switch (kind) {
    case GzipError::Kind::notGzip:
        return QStringLiteral("The data is not gzip data.");
    case GzipError::Kind::truncated:
        return QStringLiteral("The gzip data ends inside its header.");
    case GzipError::Kind::inflateFailed:
        return QStringLiteral("The gzip data could not be unpacked.");
    case GzipError::Kind::sizeMismatch:
        break;
    }
    return QStringLiteral("The unpacked gzip data does not have the size it records.");
}

// Reads from the highest byte down: the bytes 0x10 0x02 give 0x0210, or 528. The caller must make
// sure that `at + bytes` lies within the data.
quint32 littleEndian(const QByteArray& data, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    }
    return value;
}

// Just past the zero byte that ends a text field starting at `from` (past the end if none).
qsizetype afterZeroByte(const QByteArray& data, qsizetype from) {
    if (from >= data.size()) {
        return from + 1;
    }
    const qsizetype zero = data.indexOf('\0', from);
    return (zero < 0 ? data.size() : zero) + 1;
}

// Raw DEFLATE (no zlib header or trailer), to the end of the first stream.
QByteArray inflateRaw(const char* body, qsizetype length) {
    // A negative window size tells zlib to expect bare DEFLATE data, as the gzip header has
    // already been skipped.
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        throw GzipError(GzipError::Kind::inflateFailed);
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body));
    stream.avail_in = uInt(length);
    QByteArray output;
    char chunk[64 * 1024];
    int status = Z_OK;
    // Each round yields up to 64 KiB. A completely filled chunk may mean that more output is
    // waiting inside zlib, so the loop goes on even when the input is used up.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_STREAM_END) {
            output.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        }
        // Out of input before the stream ended: the body is cut short.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR;
        }
    }
    // Frees zlib's state before the status is judged, so the throw below does not leak it.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw GzipError(GzipError::Kind::inflateFailed);
    }
    return output;
}

} // namespace

GzipError::GzipError(Kind kind)
    : Error(messageFor(kind))
    , m_kind(kind) {}

bool isGzip(const QByteArray& data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

QByteArray gunzip(const QByteArray& data) {
    const qsizetype size = data.size();
    // Ten header bytes and eight trailer bytes make 18 the least possible size; checking it first
    // also makes the fixed-offset reads below valid. Method 8 is DEFLATE.
    if (size < kHeaderLength + kTrailerLength || !isGzip(data) || data[2] != 8) {
        throw GzipError(GzipError::Kind::notGzip);
    }
    const auto flags = static_cast<unsigned char>(data[3]);
    qsizetype position = kHeaderLength;
    if (flags & kExtraFlag) {
        // The two-byte length at offset 10 is followed by that many extra bytes: a length of 4
        // puts the next field at 16. The optional fields must be skipped in this order, since each
        // starts where the one before ends.
        position = 12 + qsizetype(littleEndian(data, 10, 2));
    }
    if (flags & kNameFlag) {
        position = afterZeroByte(data, position);
    }
    if (flags & kCommentFlag) {
        position = afterZeroByte(data, position);
    }
    if (flags & kHeaderCrcFlag) {
        position += 2;
    }
    const qsizetype bodyEnd = size - kTrailerLength;
    if (position >= bodyEnd) {
        throw GzipError(GzipError::Kind::truncated);
    }
    QByteArray output = inflateRaw(data.constData() + position, bodyEnd - position);
    // The trailer holds the size modulo 2^32, so only the low 32 bits of the output's size are
    // compared.
    if (quint32(quint64(output.size()) & 0xffffffffu) != littleEndian(data, size - 4, 4)) {
        throw GzipError(GzipError::Kind::sizeMismatch);
    }
    return output;
}

} // namespace vantora::Gzip
