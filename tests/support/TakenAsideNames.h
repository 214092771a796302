#pragma once

#include <QString>

namespace vantora::test {

// Takes every name under which the file at path would be moved aside at the clock's present
// second, so that an unreadable file there can be neither read nor kept aside, even by root.
// Returns false when a name could not be taken.
bool takeEveryAsideName(const QString& path);

} // namespace vantora::test
