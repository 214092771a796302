#pragma once

#include <QString>

#include "platform/Observable.h"

namespace vantora {

// Whether the user asked for reduced motion. Views that animate read it when they start an
// animation: under reduced motion springs become a short ease and decorative endless motion
// (shimmer, sweeps, shakes) stays still.
class MotionPreference : public Observable {
    Q_OBJECT

public:
    explicit MotionPreference(bool reduced = false, QObject* parent = nullptr);

    // Desktops without a system-wide switch take it from VANTORA_REDUCE_MOTION ("1", "true").
    static bool reducedFromEnvironment();

    bool reduced() const { return m_reduced; }
    void setReduced(bool reduced);

private:
    bool m_reduced = false;
};

} // namespace vantora
