#pragma once

#include <QString>

#include <qcorotask.h>

#include "assistant/MetadataToolsTarget.h"
#include "model/JSONValue.h"
#include "plan/MetadataValidation.h"
#include "publish/PlanExport.h"

namespace vantora {
class AppDataSource;
}

namespace vantora::MetadataTools {

// What a proposed subtitle does to an app's Plan: the keyword field rebuilt around it, its rule
// check against the live fields, and the judged searches it gains and loses.
struct SubtitlePreview {
    Target target;
    // Trimmed, never empty.
    QString subtitle;
    PlanExport plan;
    MetadataValidation validation;
    // The answer assistants read.
    JSONValue body;
};

// Throws MCPToolError "Give the subtitle." before anything else, then what naming the app, its
// storefront and its analysis throws.
QCoro::Task<SubtitlePreview> subtitlePreview(JSONValue arguments, AppDataSource* data);

} // namespace vantora::MetadataTools
