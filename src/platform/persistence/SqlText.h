#pragma once

#include <QString>

class QSqlError;

namespace vantora {

// The clearest sentence a database error offers: the engine's own words when it gave some.
QString sqlErrorText(const QSqlError& error);

} // namespace vantora
