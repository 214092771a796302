/*
 * Creates the one shared notifier on first use and returns it.
 */
#include "platform/DefaultsChanges.h"

namespace vantora {

DefaultsChanges& DefaultsChanges::shared() {
    static DefaultsChanges changes;
    return changes;
}

} // namespace vantora
