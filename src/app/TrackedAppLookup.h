#pragma once

#include <memory>

#include <QString>

namespace vantora {

class ModelContext;
class TrackedApp;

// The tracked app with the App Store id, read afresh from the store; none when there is none.
// Commands look their app up this way when they run, never trusting a pointer kept since.
std::shared_ptr<TrackedApp> findTrackedApp(ModelContext& context, const QString& appId);

} // namespace vantora
