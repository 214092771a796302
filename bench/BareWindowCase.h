#pragma once

namespace vantora::bench {

// The peer of the real-window cases: a bare Qt window (a main window holding a plain table of
// 5,000 rows in Qt's own style, none of the program's code) opened and scrolled by the same
// input and timed by the same watch, so that each case's figures can be read against what this
// machine and X server give any Qt window in the same minutes. Prints as a case does; the
// process's exit status.
int runBareWindowCase(int argc, char** argv);

} // namespace vantora::bench
