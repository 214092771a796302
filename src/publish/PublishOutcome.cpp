/*
 * Judges a write by its per-locale results: with one locale ok and one failed, wroteAny is true
 * and succeeded is false.
 */
#include "publish/PublishOutcome.h"

#include <algorithm>

namespace vantora {

bool PublishOutcome::succeeded() const {
    // all_of is true for an empty list, hence the separate isEmpty test.
    return !entry.error && !entry.locales.isEmpty() &&
           std::all_of(entry.locales.cbegin(), entry.locales.cend(),
                       [](const PublishLogEntry::LocaleResult& result) { return result.ok; });
}

bool PublishOutcome::wroteAny() const {
    return std::any_of(entry.locales.cbegin(), entry.locales.cend(),
                       [](const PublishLogEntry::LocaleResult& result) { return result.ok; });
}

} // namespace vantora
