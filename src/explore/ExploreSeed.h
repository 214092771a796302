#pragma once

#include <optional>
#include <variant>

#include <QString>

namespace vantora {

// What a typed seed means: words to explore, or an App Store app.
struct ExploreSeed {
    struct Words {
        // The typed words joined by single spaces; may be empty.
        QString text;
        bool operator==(const Words&) const = default;
    };
    struct App {
        // The App Store id, decimal digits.
        QString id;
        // The storefront code as written in the link, when the link had one.
        std::optional<QString> country;
        bool operator==(const App&) const = default;
    };

    std::variant<Words, App> value;

    // A bare id or an App Store link gives the app; anything else gives the words. Never fails.
    static ExploreSeed parse(const QString& text);

    bool operator==(const ExploreSeed&) const = default;
};

} // namespace vantora
