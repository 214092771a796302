/*
 * Passes a cancel of either source token on to a third one, through callbacks registered at
 * construction and removed at destruction.
 */
#include "platform/EitherCancellation.h"

#include <utility>

namespace vantora {

EitherCancellation::EitherCancellation(CancellationToken first, CancellationToken second)
    : m_first(std::move(first))
    , m_second(std::move(second)) {
    // The callback captures a copy of the token, not this object.
    m_byFirst = m_first.onCancel([either = m_either] { either.cancel(); });
    m_bySecond = m_second.onCancel([either = m_either] { either.cancel(); });
}

EitherCancellation::~EitherCancellation() {
    m_first.removeCallback(m_byFirst);
    m_second.removeCallback(m_bySecond);
}

} // namespace vantora
