/*
 * Holds the reduced-motion flag and reads its environment setting, where surrounding spaces and
 * letter case don't matter and an unset or unlisted value means false.
 */
#include "platform/MotionPreference.h"

namespace vantora {

MotionPreference::MotionPreference(bool reduced, QObject* parent)
    : Observable(parent),
      m_reduced(reduced) {}

bool MotionPreference::reducedFromEnvironment() {
    const QString value = qEnvironmentVariable("VANTORA_REDUCE_MOTION").trimmed().toLower();
    return value == QStringLiteral("1") || value == QStringLiteral("true") ||
           value == QStringLiteral("yes");
}

void MotionPreference::setReduced(bool reduced) {
    setIfChanged(m_reduced, reduced);
}

} // namespace vantora
