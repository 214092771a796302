#pragma once

#include <cstddef>

#include <QString>
#include <QUuid>

namespace vantora {

// A search the plan leaves out, with the reason it is weak. Identified by `id`, which is new each
// time a plan is built.
struct WeakFitItem {
    QUuid id;
    QString text;
    // The headline reason from the row's explanation.
    QString reason;
    // 0 to 1.
    double intent = 0;

    bool operator==(const WeakFitItem& other) const = default;
};

size_t qHash(const WeakFitItem& item, size_t seed = 0);

} // namespace vantora
