#pragma once

#include "platform/CancellationToken.h"

namespace vantora {

// A token cancelled as soon as either of two is, for a wait that its caller and its owner may each
// end. Linked to the two only while it lives: it unlinks itself through its own copies of them,
// so it may outlive whatever handed it their tokens. Keep it on the thread that cancels them.
class EitherCancellation {
public:
    EitherCancellation(CancellationToken first, CancellationToken second);
    ~EitherCancellation();
    EitherCancellation(const EitherCancellation&) = delete;
    EitherCancellation& operator=(const EitherCancellation&) = delete;

    const CancellationToken& token() const { return m_either; }

private:
    CancellationToken m_first;
    CancellationToken m_second;
    CancellationToken m_either;
    CancellationToken::CallbackId m_byFirst = 0;
    CancellationToken::CallbackId m_bySecond = 0;
};

} // namespace vantora
