#pragma once

#include <cstddef>
#include <string_view>

#include <QtGlobal>

namespace vantora {

// Hashes short byte keys (report fields) with FNV-1a: for a few bytes a call into a general hash
// costs more than the hashing. Transparent, so maps keyed by std::string look up views.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const {
        quint64 hash = 14695981039346656037ULL;
        for (const char c : text)
            hash = (hash ^ quint8(c)) * 1099511628211ULL;
        return size_t(hash);
    }
};

} // namespace vantora
