#pragma once

#include "plan/Coverage.h"

namespace vantora {

// The role a word chip shows: how the listing covers the word, a gap, a word shared with a
// competitor, what pasting the plan adds, drops or keeps, or wasted characters.
struct WordChipKind {
    enum class Role { coverage, neutral, search, gap, shared, add, drop, keep, wasted };

    Role role = Role::neutral;
    // Read only for the coverage role.
    Coverage coverage = Coverage::none;

    static WordChipKind of(Role role) { return {role, Coverage::none}; }
    static WordChipKind ofCoverage(Coverage coverage) { return {Role::coverage, coverage}; }

    friend bool operator==(const WordChipKind& a, const WordChipKind& b) {
        return a.role == b.role && (a.role != Role::coverage || a.coverage == b.coverage);
    }
};

} // namespace vantora
