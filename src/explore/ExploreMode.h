#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace vantora {

// The two kinds of exploration; the order of allExploreModes is the order they are offered in.
enum class ExploreMode {
    niche,
    rankedFor,
};

const QList<ExploreMode>& allExploreModes();

// "Apps like it" or "Keywords it ranks for": the mode's identity and its shown name.
QString rawValue(ExploreMode mode);

// Only the two raw values, exactly, give a mode.
std::optional<ExploreMode> exploreModeFromRawValue(const QString& text);

} // namespace vantora
