/*
 * Splits version texts into 64-bit numbers, then works on the numbers rather than the characters.
 * Raising a version first checks the text's form and pads it to three numbers, while comparing
 * takes texts of any form and length.
 */
#include "ui/publish/VersionNumbers.h"

#include <charconv>
#include <limits>

#include <QList>
#include <QRegularExpression>

namespace vantora::VersionNumbers {

namespace {

// Reads one piece as a base-10 signed 64-bit number, whole text consumed, digits 0-9 only so
// that no other script's digits count.
std::optional<qint64> versionPiece(const QString& piece) {
    const QByteArray bytes = piece.toLatin1();
    if (piece.isEmpty() || bytes.size() != piece.size()) {
        return std::nullopt;
    }
    // This also turns away signs, so a minus never reaches from_chars, which would accept it.
    for (const char c : bytes) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(),
                                              value);
    // With only digits left, what fails here is a number too large for 64 bits, such as
    // 9223372036854775808.
    if (error != std::errc() || end != bytes.constData() + bytes.size()) {
        return std::nullopt;
    }
    return value;
}

// A piece that is skipped leaves no gap: "1.x.3" gives 1 and 3.
QList<qint64> versionPieces(const QString& text) {
    QList<qint64> numbers;
    for (const QString& piece : text.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (const std::optional<qint64> number = versionPiece(piece)) {
            numbers.append(*number);
        }
    }
    return numbers;
}

QString joinVersion(qint64 a, qint64 b, qint64 c) {
    return QString::number(a) + QLatin1Char('.') + QString::number(b) + QLatin1Char('.') +
           QString::number(c);
}

} // namespace

bool isVersionText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(\\.[0-9]+){0,2}$"));
    return pattern.match(text).hasMatch();
}

std::optional<NextVersions> nextVersions(const QString& text) {
    if (!isVersionText(text)) {
        return std::nullopt;
    }
    QList<qint64> numbers = versionPieces(text);
    while (numbers.size() < 3) {
        numbers.append(0);
    }
    // Adding one to the largest value would be signed overflow. If either number is at the limit,
    // neither version is offered; the first number is never raised, so it needs no check.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    if (numbers[1] == largest || numbers[2] == largest) {
        return std::nullopt;
    }
    // From "1.4", padded to 1, 4, 0, the patch is 1.4.1 and the minor 1.5.0.
    return NextVersions{joinVersion(numbers[0], numbers[1], numbers[2] + 1),
                        joinVersion(numbers[0], numbers[1] + 1, 0)};
}

// The first difference decides, by value: 1.10 is newer than 1.9. Equal versions, such as 1.2 and
// 1.2.0, are not newer either way.
bool isNewer(const QString& candidate, const QString& reference) {
    const QList<qint64> mine = versionPieces(candidate);
    const QList<qint64> theirs = versionPieces(reference);
    const qsizetype length = std::max(mine.size(), theirs.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 a = i < mine.size() ? mine[i] : 0;
        const qint64 b = i < theirs.size() ? theirs[i] : 0;
        if (a != b) {
            return a > b;
        }
    }
    return false;
}

} // namespace vantora::VersionNumbers
