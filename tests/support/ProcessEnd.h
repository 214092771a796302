#pragma once

namespace vantora::test {

// Ends what the tests left running while the application object is still there, as the program
// does at its own end: the work on the worker pools and the pool threads themselves, down to their
// last per-thread data. A pool thread still leaving when the process exits frees that data after
// the leak check has looked for it.
void endTestProcess();

} // namespace vantora::test
