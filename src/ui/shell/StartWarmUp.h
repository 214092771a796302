#pragma once

#include <thread>

namespace vantora {

// Loads, on a thread of its own, what the first window needs soon but the window's thread
// would otherwise load in turn: the database driver and the desktop's list of fonts; and, in the
// window's thread's first turn, the display's arrow pointer, which only that thread may load. It
// is made once the application object exists, and its end waits for the thread, so nothing it
// loads outlives the application.
class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

private:
    std::thread m_thread;
};

} // namespace vantora
