#pragma once

#include <QString>

namespace vantora {

// What the tiny glyph beside an app's name tells: an analysis runs, the listing is being read
// from App Store Connect, or reading it failed with a message.
struct AppStatus {
    enum class Kind {
        Analyzing,
        Refreshing,
        RefreshFailed,
    };

    Kind kind = Kind::Analyzing;
    // The failure's sentence, for RefreshFailed only.
    QString message;

    bool operator==(const AppStatus&) const = default;

    // The tooltip as plain text; the view escapes it, since a server's message is no markup.
    QString tooltip() const;
    // The spoken label; empty where the glyph has none of its own.
    QString accessibleName() const;
    // A spinner, small while analysing and mini while refreshing; a warning sign otherwise.
    bool isSpinner() const { return kind != Kind::RefreshFailed; }
    bool isSmallSpinner() const { return kind == Kind::Analyzing; }
};

} // namespace vantora
