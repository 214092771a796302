#pragma once

namespace vantora {

class UserDefaults;

// The user's switch for filling the keyword field's spare room. The Plan page writes it; every
// Plan, wherever it is shown, reads it here and nowhere else.

// The user-defaults key of the switch.
inline constexpr char16_t fillKeywordFieldKey[] = u"settings.fillKeywordField";

// On when never set.
bool fillKeywordFieldSetting(const UserDefaults& defaults);

void setFillKeywordField(UserDefaults& defaults, bool fill);

} // namespace vantora
