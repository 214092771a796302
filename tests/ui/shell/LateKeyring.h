#pragma once

#include <memory>

#include "model/KeychainStore.h"

namespace vantora::test {

// A keyring that answers only once the window is open: down at first, then, once `up` is set,
// holding the kept device secret, or nothing when `signedIn` is false.
std::shared_ptr<KeychainStore> lateKeyring(std::shared_ptr<bool> up, bool signedIn = true);

} // namespace vantora::test
