#pragma once

#include <memory>

#include <QString>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"

namespace vantora::test {

std::shared_ptr<TrackedApp> sampleApp(const QString& appId);
std::shared_ptr<AnalysisRun> sampleRun(const QString& storefront);
std::shared_ptr<KeywordResult> sampleKeyword(const QString& text);
std::shared_ptr<ListingSnapshot> sampleSnapshot(const QString& locale);

// The store file of the current test, inside its temporary home.
QString storePath();

// PRAGMA integrity_check of the file, read through a connection of its own.
QString integrityCheck(const QString& path);

} // namespace vantora::test
