#pragma once

class QObject;

namespace vantora {

// Deletes an object once control is back in its thread's event loop, as deleteLater() does,
// but objects handed over in one turn of the loop go together on one posted call. Every event
// posted to a thread wakes its loop with a system call of its own, and a busy HTTP client
// finishes a reply for each request. The call deletes directly, so hand over no object that an
// event loop nested inside its own signal may still be using. A thread without an event loop,
// or an object of another thread, falls back to deleteLater().
void deleteAfterThisTurn(QObject* object);

} // namespace vantora
