#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// Items as running text joins them: "A", "A and B", "A, B, and C".
QString conjunctionList(const QStringList& items);

} // namespace vantora
