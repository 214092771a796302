/*
 * Maps the publish source to its text and back. rawValue holds the only spelling; the parser
 * compares against it, and the decoder turns a failed parse into an exception.
 */
#include "connect/PublishSource.h"

#include <QHashFunctions>

#include "platform/JsonDecode.h"

namespace vantora {

QString rawValue(PublishSource source) {
    return source == PublishSource::mcp ? QStringLiteral("mcp") : QStringLiteral("app");
}

// The match is exact, so "App" gives nothing. A new source must be added to this list and to
// rawValue, which gives "app" for everything but mcp.
std::optional<PublishSource> publishSourceFromRawValue(const QString& raw) {
    for (const PublishSource source : {PublishSource::app, PublishSource::mcp}) {
        if (rawValue(source) == raw) {
            return source;
        }
    }
    return std::nullopt;
}

PublishSource decodePublishSource(const QString& raw) {
    if (const auto source = publishSourceFromRawValue(raw)) {
        return *source;
    }
    throw DecodingError(QStringLiteral("Unknown publish source \"%1\".").arg(raw));
}

size_t qHash(PublishSource source, size_t seed) {
    // The leading :: selects Qt's overload for int; a plain qHash would be looked up in vantora
    // first.
    return ::qHash(static_cast<int>(source), seed);
}

} // namespace vantora
