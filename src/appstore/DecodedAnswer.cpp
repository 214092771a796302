/*
 * Decodes an answer on the worker pool, away from the calling thread, and returns a decoding
 * failure as text beside an empty response.
 */
#include "appstore/DecodedAnswer.h"

#include <functional>

#include <QtConcurrent/QtConcurrentRun>

#include "platform/Error.h"
#include "platform/WorkerPool.h"

namespace vantora {

QFuture<DecodedAnswer> DecodedAnswer::away(QByteArray bytes) {
    // The closure owns the bytes, so they last until the decoding has run.
    const std::function<DecodedAnswer()> decode = [bytes = std::move(bytes)]() -> DecodedAnswer {
        try {
            return DecodedAnswer{ITunesResponse::decode(bytes), QString()};
        } catch (const Error& error) {
            return DecodedAnswer{std::nullopt, error.message()};
        }
    };
    return QtConcurrent::run(workerPool(), decode);
}

} // namespace vantora
