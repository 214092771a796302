#pragma once

#include <QByteArray>

#include "platform/Error.h"

namespace vantora {

// Unpacks one gzip member, as App Store Connect sends report segments. The header is read
// here; the body goes to zlib's raw DEFLATE decoder and its length is checked against the
// trailer's size (the CRC-32 is not tested).
namespace Gzip {

class GzipError : public Error {
public:
    enum class Kind { notGzip, truncated, inflateFailed, sizeMismatch };

    explicit GzipError(Kind kind);
    Kind kind() const noexcept { return m_kind; }
    bool operator==(const GzipError& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

// The data begins with the two gzip magic bytes (nothing further is looked at).
bool isGzip(const QByteArray& data);
// The unpacked bytes; throws GzipError.
QByteArray gunzip(const QByteArray& data);

} // namespace Gzip

} // namespace vantora
