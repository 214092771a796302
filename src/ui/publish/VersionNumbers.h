#pragma once

#include <optional>

#include <QString>

namespace vantora {

// The next App Store version numbers after a live one, and the order of two version texts. A
// version text is one to three runs of ASCII digits joined by single dots.
namespace VersionNumbers {

struct NextVersions {
    QString patch;
    QString minor;

    bool operator==(const NextVersions& other) const = default;
};

// The text, exactly as given, is one to three dot-separated runs of 0-9.
bool isVersionText(const QString& text);
// The next patch and minor versions, each of three numbers; absent for a text that is not a
// version, and for one whose number to raise is already the largest 64-bit value.
std::optional<NextVersions> nextVersions(const QString& text);
// The candidate comes after the reference, number by number, missing numbers counting as 0;
// pieces that do not read as a number are skipped.
bool isNewer(const QString& candidate, const QString& reference);

} // namespace VersionNumbers

} // namespace vantora
