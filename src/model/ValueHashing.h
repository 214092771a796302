#pragma once

#include <cstddef>
#include <optional>

#include <QMap>
#include <QString>
#include <QStringList>

namespace vantora {

// Building blocks for the qHash of value types. Each folds one field into a running seed, so that
// equal values hash alike: 0.0 and -0.0 hash alike, absent optionals differ from present ones.
namespace ValueHashing {

size_t combine(size_t seed, double value);
size_t combine(size_t seed, const std::optional<double>& value);
size_t combine(size_t seed, const std::optional<qint64>& value);
size_t combine(size_t seed, const std::optional<QString>& value);
size_t combine(size_t seed, const std::optional<QStringList>& value);
// Pairs in key order, which is the map's own order.
size_t combine(size_t seed, const QMap<QString, double>& map);

} // namespace ValueHashing

} // namespace vantora
