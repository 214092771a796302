#pragma once

#include <ostream>

#include <QMetaEnum>

#include "app/WindowModel.h"

namespace vantora {

// Lets a failed check name the window's properties ("Section|Filter") rather than print bytes;
// a test that compares them includes this.
inline void PrintTo(WindowModel::Properties properties, std::ostream* out) {
    const QByteArray names =
        QMetaEnum::fromType<WindowModel::Properties>().valueToKeys(int(properties.toInt()));
    *out << (names.isEmpty() ? QByteArray("none") : names).constData();
}

} // namespace vantora
