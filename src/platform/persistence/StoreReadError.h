#pragma once

#include "platform/Error.h"

namespace vantora {

// A read of the store failed (a damaged page, the file gone or replaced, an I/O error): the
// store writes nothing more, and what memory already holds stays. The windows' event loop
// catches it where a read started from the interface, so a bad page never ends the program.
class StoreReadError : public Error {
public:
    using Error::Error;
};

} // namespace vantora
