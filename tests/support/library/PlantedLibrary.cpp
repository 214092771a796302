// A library planted where the program looks for its network library, which tells whether any of
// its code ran: loading it runs its constructor, which leaves a file "<its own file>.ran" beside
// it, after reading to its end a pipe "<its own file>.hold" where there is one, so that a test
// can hold a load under way. It carries this build's identity, so that only where it lies and
// who may change it keep it from being loaded; it has no entry, so it is never used.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/NetworkIdentityNote.h"

VANTORA_NETWORK_IDENTITY_NOTE(VANTORA_NETWORK_IDENTITY);

namespace {

// This file as the system names it, links and descriptors' names resolved.
std::string ownFile() {
    Dl_info info{};
    char real[PATH_MAX] = {};
    if (::dladdr(reinterpret_cast<void*>(&ownFile), &info) == 0 || !info.dli_fname ||
        !::realpath(info.dli_fname, real)) {
        return {};
    }
    return real;
}

__attribute__((constructor)) void ran() {
    const std::string file = ownFile();
    if (file.empty()) {
        return;
    }
    const int hold = ::open((file + ".hold").c_str(), O_RDONLY | O_CLOEXEC);
    if (hold >= 0) {
        char bytes[256];
        while (::read(hold, bytes, sizeof bytes) > 0) {
        }
        ::close(hold);
    }
    const int mark = ::open((file + ".ran").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (mark >= 0) {
        ::close(mark);
    }
}

} // namespace
