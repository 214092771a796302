#pragma once

#include <functional>

#include <QByteArray>

#include "platform/Error.h"

namespace vantora {

// Unpacks gzip data, as App Store Connect sends report segments, the way `gzip -dc` does: every
// member in turn, each checked against its trailer's CRC-32 and length. Zero bytes after the
// last member are padding and ignored; anything else there fails. Headers are read here, bodies
// go to zlib's raw DEFLATE decoder.
namespace Gzip {

class GzipError : public Error {
public:
    enum class Kind { notGzip, truncated, inflateFailed, sizeMismatch, crcMismatch, trailingData,
                      tooLarge };

    explicit GzipError(Kind kind);
    Kind kind() const noexcept { return m_kind; }
    bool operator==(const GzipError& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

// Receives unpacked bytes in order; may throw to stop the unpacking.
using Sink = std::function<void(const char* bytes, qsizetype length)>;

// Far more than any report segment unpacks to, yet bounded.
inline constexpr qint64 defaultLimit = qint64(4) << 30;

// The data begins with the two gzip magic bytes (nothing further is looked at).
bool isGzip(const QByteArray& data);
// Hands the unpacked bytes of every member to `sink` in pieces, so that the whole output is
// never held here; returns its length. Throws GzipError, with kind tooLarge as soon as the
// output would pass `limit` bytes.
qint64 gunzip(const QByteArray& data, qint64 limit, const Sink& sink);

} // namespace Gzip

} // namespace vantora
