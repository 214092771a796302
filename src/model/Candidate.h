#pragma once

#include <cstddef>
#include <optional>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vantora {

// A search under analysis.
struct Candidate {
    QString text;
    // Storefront code of the search.
    QString country;
    // Absent until estimated.
    std::optional<double> popularity;
    // Absent until computed.
    std::optional<double> difficulty;
    // The app's rank for the search; absent until checked.
    std::optional<qint64> rank;
    // How the search came in: "U" for the user's own, "A" for a suggestion, or for a mined one
    // the letters "T", "D" and "A" that apply, in that order, joined by commas.
    QString source;
    // Tags of where it was found: "title:", "desc:", "hint:" or "variant:" plus what it was
    // found in, or "user".
    QStringList origins;

    // Keys are the field names; absent popularity, difficulty and rank are left out.
    QJsonObject toJson() const;
    // "text", "country", "source" and "origins" are required; throws DecodingError.
    static Candidate fromJson(const QJsonObject& object);

    bool operator==(const Candidate& other) const = default;
};

size_t qHash(const Candidate& candidate, size_t seed = 0);

} // namespace vantora
