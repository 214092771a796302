#pragma once

#include <QString>

namespace vantora::test {

// Why the system keyring cannot keep a secret here: no Secret Service on the session bus, or
// one that refuses to store (no login collection, a locked keyring); empty when a throwaway
// secret could be saved and removed. Tests of the real keyring skip with the reason.
QString whyNoKeyring();

} // namespace vantora::test
