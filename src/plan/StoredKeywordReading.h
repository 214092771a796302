#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "model/SerpEntry.h"

namespace vantora {

// Reads the JSON columns of a stored keyword result exactly as the result itself reads them (a
// column that does not read gives nothing), but without composing the error texts a row never
// shows: a table of a thousand rows reads four columns per row on opening.
namespace StoredKeywordReading {

QList<SerpEntry> serp(const QByteArray& json);
QStringList origins(const QByteArray& json);
QMap<QString, double> probabilities(const QByteArray& json);

} // namespace StoredKeywordReading

} // namespace vantora
