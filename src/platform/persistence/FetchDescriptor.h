#pragma once

#include <functional>

#include <QtGlobal>

namespace vantora {

enum class SortOrder { Ascending, Descending };

// Which objects of type T a fetch returns and in which order. The filter is a predicate over
// loaded objects, so no value ever becomes part of a query's text. Without a sort the objects
// come in the order they were inserted.
template<typename T>
struct FetchDescriptor {
    std::function<bool(const T&)> filter;
    // A strict "comes before" order; ties keep insertion order.
    std::function<bool(const T&, const T&)> sortBefore;
    qsizetype limit = -1;
};

// Orders by the value a getter returns, e.g. sortBy(&TrackedApp::lastUsed, SortOrder::Descending).
template<typename T, typename R>
std::function<bool(const T&, const T&)> sortBy(R (T::*getter)() const,
                                               SortOrder order = SortOrder::Ascending) {
    if (order == SortOrder::Ascending) {
        return [getter](const T& a, const T& b) {
            return (a.*getter)() < (b.*getter)();
        };
    }
    return [getter](const T& a, const T& b) {
        return (b.*getter)() < (a.*getter)();
    };
}

} // namespace vantora
