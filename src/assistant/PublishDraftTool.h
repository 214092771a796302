#pragma once

#include <qcorotask.h>

#include "assistant/ToolCatalogue.h"
#include "model/JSONValue.h"

namespace vantora {

// Writes a saved draft to the App Store Connect version being prepared, only to the draft's own
// locale and only once the user confirmed: in the window while publishing through the assistant
// is off, otherwise with a token from a first call that showed the diff. Needs the publish
// center and the confirmation tokens of the services.
QCoro::Task<JSONValue> publishDraftTool(ToolServices services, JSONValue arguments);

} // namespace vantora
