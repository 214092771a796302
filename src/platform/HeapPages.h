#pragma once

namespace vantora {

// How the process's heaps take memory from the system. A start reads a large run into fresh
// memory, and each of its small pages costs a fault, which in a virtual machine is dear: the
// heaps grow in large steps and keep one free, and the heap a worker allocates from is laid in
// large pages where the system allows them.
struct HeapPages {
    // Lets every heap grow by 32 MiB beyond what an allocation asks and keep 32 MiB free at its
    // top when it shrinks; the window's start calls it before it allocates.
    static void growInLargeStepsKeepingOneFree();
    // Asks for large pages under the heap the calling thread allocates from, unless it is the
    // main thread's; once per thread, so a task may call it on each start.
    static void largeForThisThread();
    // Bytes the heaps grow by beyond what an allocation asks, and keep free when they shrink.
    static constexpr int growthBytes = 32 << 20;
};

} // namespace vantora
