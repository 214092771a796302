#pragma once

namespace vantora {

// The badge on an app in a list of apps: judged the same kind of app as the user's, the user's
// own app, or one of the apps ranked for an explored niche.
enum class KindBadgeKind { yourKind, you, thisNiche };

} // namespace vantora
