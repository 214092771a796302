#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORA_HEAP_PAGES_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTORA_HEAP_PAGES_SANITIZED 1
#endif
#ifndef VANTORA_HEAP_PAGES_SANITIZED
#define VANTORA_HEAP_PAGES_SANITIZED 0
#endif

namespace vantora {

// How the process's heaps take memory from the system. A start reads a large run into fresh
// memory, and each of its small pages costs a fault, which in a virtual machine is dear: while
// the start reads, the heaps grow in large steps, and the heap a worker allocates from is laid in
// large pages where the system allows them. Once the start has read, the heaps go back to the C
// library's small steps, so that no worker's heap keeps tens of megabytes it freed.
struct HeapPages {
    // Whether the heaps are the C library's: the sanitizer's allocator keeps heaps of its own,
    // laid out otherwise, which nothing here tunes.
    static constexpr bool cLibraryHeaps = VANTORA_HEAP_PAGES_SANITIZED == 0;
    // Lets every heap grow by 32 MiB beyond what an allocation asks and keep 32 MiB free at its
    // top when it shrinks; the window's start calls it before it allocates.
    static void growInLargeStepsKeepingOneFree();
    // Sets the heaps back to the C library's small steps and gives the system the free memory
    // they hold: every heap's free top beyond the usual step (a thread's heap through the block
    // it lent) and the whole free pages inside every heap. The window's start calls it once its
    // first screen is whole.
    static void growInSmallStepsGivingBackTheFree();
    // Asks for large pages under the heap the calling thread allocates from, unless it is the
    // main thread's, and while the heaps grow in large steps lends a block of that heap, whose
    // free trims it when the steps end; once per thread, so a task may call it on each start.
    static void largeForThisThread();
    // Bytes the heaps grow by beyond what an allocation asks, and keep free when they shrink,
    // while the start reads.
    static constexpr int growthBytes = 32 << 20;
    // The same, as the C library has it.
    static constexpr int usualGrowthBytes = 128 << 10;
};

} // namespace vantora
