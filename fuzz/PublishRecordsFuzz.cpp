// The drafts, publish log and report figures the program keeps as JSON files.
#include "FuzzInput.h"
#include "connect/FieldDiff.h"
#include "connect/LocalePreview.h"
#include "connect/PublishLogEntry.h"
#include "connect/PublishPreview.h"
#include "plan/PlanDraft.h"
#include "reports/DailyMetric.h"
#include "reports/FinanceData.h"

using namespace vantora;

// The first byte picks, in this order: 0 PlanDraft ... 6 FinanceData.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::readOneRecord<PlanDraft, PublishLogEntry, FieldDiff, LocalePreview, PublishPreview,
                        DailyMetric, FinanceData>(data, size);
    return 0;
}
