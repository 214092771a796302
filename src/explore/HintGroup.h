#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// The autocomplete suggestions the store gave for one prompt, in the store's order; a failed
// request leaves the list empty.
struct HintGroup {
    QString prompt;
    QStringList suggestions;
    bool operator==(const HintGroup&) const = default;
};

} // namespace vantora
