#pragma once

#include <QByteArray>

namespace vantora::test {

// The data compressed by zlib at its best level. windowBits as zlib takes them: negative for
// raw DEFLATE, 16 more than the window for a gzip member.
QByteArray deflateBytes(const QByteArray& data, int windowBits);

} // namespace vantora::test
