#pragma once

#include <QString>

namespace vantora {

// The name this machine goes by on the network, as the user would recognise it; empty when the
// system does not say.
QString computerName();

} // namespace vantora
