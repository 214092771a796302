#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

class QIODevice;

namespace vantora {

// Reads tab-separated text from a device one line at a time, holding a buffer of it rather than
// the whole: a byte-order mark opening the data is skipped, lines end at LF, CR or CR LF, empty
// lines are passed over, and a line longer than
// longestLine is skipped whole, so hostile input costs neither time nor memory beyond the bound.
class TabSeparatedReader {
public:
    // Reports have a few dozen columns; the rest of a wider line is never looked at.
    static constexpr qsizetype mostFields = 512;
    static constexpr qsizetype longestLine = qsizetype(4) << 20;

    explicit TabSeparatedReader(QIODevice& device);

    // The next non-empty line without its end; it stays valid until the next call. False at the
    // end of the data or when the device fails.
    bool next(QByteArrayView& line);
    // The device failed to read.
    bool failed() const { return m_failed; }
    // Lines passed over for their length.
    qint64 skippedLines() const { return m_skipped; }

    // Splits a line at its tabs into at most `most` fields (the rest of the line is dropped);
    // returns how many it stored. The fields are not trimmed.
    static qsizetype split(QByteArrayView line, QByteArrayView* fields, qsizetype most);
    // The field without leading and trailing tabs and Unicode space separators.
    static QByteArrayView trimmed(QByteArrayView field) {
        // Most fields have nothing to trim: both ends are plain visible characters.
        const auto plain = [](char c) { return c > ' ' && c < 0x7f; };
        return field.isEmpty() || (plain(field.front()) && plain(field.back())) ? field
                                                                                : trimmedEnds(field);
    }
    // The field decoded as UTF-8, invalid bytes as U+FFFD; a leading byte-order mark is kept.
    static QString text(QByteArrayView field);
    // The column names of a header line: trimmed, decoded as UTF-8, byte-order marks removed.
    static QStringList header(QByteArrayView line);

private:
    static QByteArrayView trimmedEnds(QByteArrayView field);
    bool fill();
    // The first CR from the current position up to `limit`, or -1.
    qsizetype crBefore(qsizetype limit);

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    // The first CR at or after the current position, when not below it; before m_crSearchedTo
    // the buffer holds no other CR from the current position on.
    qsizetype m_nextCr = -1;
    qsizetype m_crSearchedTo = 0;
    bool m_atStart = true;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_skipping = false;
    qint64 m_skipped = 0;
};

} // namespace vantora
