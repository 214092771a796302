#pragma once

#include "ui/kit/Page.h"

namespace vantora {

class MotionPreference;

// The Performance page's placeholder while its first reports download: the header, four cards,
// the charts and the table as shimmering blocks.
class PerformanceSkeleton : public Page {
    Q_OBJECT

public:
    explicit PerformanceSkeleton(const MotionPreference* motion = nullptr,
                                 QWidget* parent = nullptr);
};

} // namespace vantora
