/*
 * Orders moves by comparing the rank after the change, then the rank before it, then the search
 * text. Missing ranks become numbers first, so plain comparisons settle every case.
 */
#include "plan/SearchMove.h"

#include "platform/TextForms.h"

namespace vantora {

namespace {

// Sort keys for a missing rank. They come after the found ranks only while those stay at 200 or
// below.
constexpr qint64 kCheckedNotFound = 201;
constexpr qint64 kNotChecked = 202;

// A found rank wins whatever the flag says: rank 7 gives 7, no rank gives 201 when tracked and 202
// when not.
qint64 sortRank(const std::optional<qint64>& rank, bool tracked) {
    return rank ? *rank : (tracked ? kCheckedNotFound : kNotChecked);
}

} // namespace

bool searchMoveOrder(const SearchMove& a, const SearchMove& b) {
    const qint64 afterA = sortRank(a.rankAfter, a.trackedAfter);
    const qint64 afterB = sortRank(b.rankAfter, b.trackedAfter);
    if (afterA != afterB) {
        return afterA < afterB;
    }
    const qint64 beforeA = sortRank(a.rankBefore, a.trackedBefore);
    const qint64 beforeB = sortRank(b.rankBefore, b.trackedBefore);
    if (beforeA != beforeB) {
        return beforeA < beforeB;
    }
    return TextForms::codePointLess(a.search, b.search);
}

} // namespace vantora
