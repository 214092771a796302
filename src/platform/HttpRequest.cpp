/*
 * Builds requests; the object form of the JSON setter goes through the byte form, so body and
 * Content-Type change together.
 */
#include "platform/HttpRequest.h"

#include <QJsonObject>

#include "platform/JsonWriter.h"

namespace vantora {

HttpRequest::HttpRequest(QByteArray method, QUrl url)
    : method(std::move(method))
    , url(std::move(url)) {}

void HttpRequest::setJsonBody(QByteArray json) {
    body = std::move(json);
    // Replaces an earlier Content-Type instead of adding a second.
    headers.set("Content-Type", "application/json");
}

void HttpRequest::setJsonBody(const QJsonObject& object) {
    setJsonBody(JsonWriter::write(object));
}

} // namespace vantora
