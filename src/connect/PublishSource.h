#pragma once

#include <optional>

#include <QString>

namespace vantora {

// The side a publish request came in on, or where the user confirmed a write: the window, or
// an assistant speaking through MCP.
enum class PublishSource { app, mcp };

// "app" or "mcp"; also the JSON form.
QString rawValue(PublishSource source);
std::optional<PublishSource> publishSourceFromRawValue(const QString& raw);
// The same, throwing DecodingError for any other text.
PublishSource decodePublishSource(const QString& raw);

size_t qHash(PublishSource source, size_t seed = 0);

} // namespace vantora
