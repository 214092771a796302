/*
 * Builds the schema description once, on first use, and hands every caller the same object.
 */
#include "model/Schema.h"

#include "model/AnalysisRun.h"
#include "model/Exploration.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"

namespace vantora {

const SchemaDescription& Schema::current() {
    static const SchemaDescription schema{
        QStringLiteral("1.0.0"),
        {
            &TrackedApp::entityDescription(),
            &AnalysisRun::entityDescription(),
            &KeywordResult::entityDescription(),
            &ListingSnapshot::entityDescription(),
            &Exploration::entityDescription(),
        },
    };
    return schema;
}

} // namespace vantora
