/*
 * Builds the counted status message by plain concatenation, so a percent sign in the message stays
 * as it is.
 */
#include "platform/ProgressText.h"

namespace vantora {

QString progressCountSuffix(const QString& message, std::optional<int> done,
                            std::optional<int> total) {
    if (!done || !total || *total < 1) {
        return message;
    }
    return message + QStringLiteral(" (") + QString::number(*done) + QStringLiteral(" of ") +
           QString::number(*total) + QStringLiteral(")");
}

} // namespace vantora
