/*
 * Builds common answers, each with one header field and no delay or trickle; a redirect carries
 * its target in Location and has no body.
 */
#include "support/FakeAnswer.h"

namespace vantora::test {

FakeAnswer FakeAnswer::json(int status, QByteArray body) {
    return {status, {{"Content-Type", "application/json"}}, std::move(body)};
}

FakeAnswer FakeAnswer::text(int status, QByteArray body) {
    return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(body)};
}

FakeAnswer FakeAnswer::redirect(int status, QByteArray location) {
    return {status, {{"Location", std::move(location)}}, {}};
}

} // namespace vantora::test
