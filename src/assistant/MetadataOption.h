#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "model/JSONValue.h"
#include "publish/OptionsPresentation.h"

namespace vantora::MetadataTools {

// The option and presentation types are the publish center's, so a presentation the assistant
// makes is the one the window shows.
using MetadataOption = vantora::MetadataOption;
using OptionsPresentation = vantora::OptionsPresentation;

// The "options" argument as a non-empty list; throws MCPToolError for a missing or empty list or
// an option without any field.
QList<MetadataOption> parseOptions(const JSONValue& arguments);

} // namespace vantora::MetadataTools
