#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace vantora::test {

// The bodies App Store Connect answers with, for fakes of it: they need no test framework, so
// that programs beside the tests (the benches) serve the same fake.

// A resource object of a JSON:API answer.
QJsonObject resource(const QString& type, const QString& id, const QJsonObject& attributes);
// A list document of those resources, with a next link when one is given.
QByteArray listBody(const QJsonArray& data, const QString& next = QString());

} // namespace vantora::test
