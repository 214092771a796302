#pragma once

#include <memory>

#include <QString>

#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"

namespace vantora::test {

// A tracked app with only what these tests look at.
inline std::shared_ptr<TrackedApp> makeApp(const QString& appId,
                                           const QString& storefront = QStringLiteral("us"),
                                           const QString& link = {}) {
    return std::make_shared<TrackedApp>(appId, QStringLiteral("App ") + appId, QString(),
                                        storefront, QString(), QString(), link, std::nullopt);
}

// Gives the app an analysis run in the storefront.
inline std::shared_ptr<AnalysisRun> addRun(const std::shared_ptr<TrackedApp>& app,
                                           const QString& storefront) {
    auto run = std::make_shared<AnalysisRun>();
    run->setStorefront(storefront);
    run->setApp(app);
    return run;
}

} // namespace vantora::test
