/*
 * Compresses a whole byte array in one zlib call, with an output buffer sized for the worst case
 * beforehand.
 */
#include "support/DeflateBytes.h"

#include <zlib.h>

namespace vantora::test {

QByteArray deflateBytes(const QByteArray& data, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Room for a gzip header and trailer beyond the raw bound.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size())) + 32), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // A single Z_FINISH call is enough only because the buffer cannot run out; total_out then
    // gives the length to keep.
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace vantora::test
