/*
 * Damages a SQLite file in place, page by page, with the page size taken from the file's own
 * header. A failed seek or write stops it midway, leaving the pages before that one already
 * overwritten.
 */
#include "support/StoreDamage.h"

#include <algorithm>

#include <QFile>

namespace vantora::test {

bool damageStorePages(const QString& path, double from) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    const QByteArray header = file.read(18);
    if (header.size() < 18) {
        return false;
    }
    // The page size sits big-endian at offset 16 of the header; the value 1 means 65536.
    const int stored = (uchar(header[16]) << 8) | uchar(header[17]);
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    const qint64 pages = file.size() / pageSize;
    if (pages < 8) {
        return false;
    }
    // Starts at page 1 even for a fraction of 0, as page 0 holds the header; 10 pages and 0.5
    // overwrite pages 5 to 9.
    for (qint64 page = std::max<qint64>(1, qint64(double(pages) * from)); page < pages; ++page) {
        if (!file.seek(page * pageSize) ||
            file.write(QByteArray(int(pageSize), '\xA5')) != pageSize) {
            return false;
        }
    }
    return true;
}

} // namespace vantora::test
