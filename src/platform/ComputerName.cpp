/*
 * Gives the system's host name with surrounding white space removed.
 */
#include "platform/ComputerName.h"

#include <QSysInfo>

namespace vantora {

QString computerName() {
    return QSysInfo::machineHostName().trimmed();
}

} // namespace vantora
