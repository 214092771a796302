#pragma once

namespace vantora {

// Makes the program use the network library linked into it instead of loading the file: for
// test and benchmark programs, which do not sit beside it. Call it before the first request.
void useLinkedNetwork();

} // namespace vantora
