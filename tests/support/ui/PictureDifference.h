#pragma once

class QImage;

namespace vantora::test {

// The largest difference of any colour channel at any pixel of two pictures of one size: what a
// kept picture may differ by from one painted in place, a level or two where edges are blended.
int largestChannelDifference(const QImage& a, const QImage& b);

} // namespace vantora::test
