/*
 * Reads and writes one boolean in the user defaults, building the QString key from the shared
 * UTF-16 constant each time.
 */
#include "plan/FillKeywordField.h"

#include <QString>

#include "platform/UserDefaults.h"

namespace vantora {

bool fillKeywordFieldSetting(const UserDefaults& defaults) {
    return defaults.boolean(QString::fromUtf16(fillKeywordFieldKey)).value_or(true);
}

void setFillKeywordField(UserDefaults& defaults, bool fill) {
    defaults.setBoolean(QString::fromUtf16(fillKeywordFieldKey), fill);
}

} // namespace vantora
