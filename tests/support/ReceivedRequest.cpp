/*
 * Looks into a received request on demand: the query by a linear search for the exact key, the
 * body by a fresh parse at each call.
 */
#include "support/ReceivedRequest.h"

#include <QJsonDocument>

namespace vantora::test {

QString ReceivedRequest::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

QJsonObject ReceivedRequest::jsonBody() const {
    return QJsonDocument::fromJson(body).object();
}

} // namespace vantora::test
