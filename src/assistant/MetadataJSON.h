#pragma once

#include <QList>

#include "model/JSONValue.h"
#include "plan/MetadataValidation.h"
#include "plan/PlanDraft.h"

namespace vantora::MetadataTools {

// The answers' shapes of a rule check, of several options' checks and of a saved draft.
JSONValue validationJSON(const MetadataValidation& validation);
JSONValue optionsJSON(const QList<MetadataValidation>& validations);
JSONValue draftJSON(const PlanDraft& draft);
// The field limits and the rule sentences.
JSONValue rulesJSON();

} // namespace vantora::MetadataTools
