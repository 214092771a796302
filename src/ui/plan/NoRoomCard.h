#pragma once

#include <QList>

#include "plan/PlanSuggestion.h"
#include "ui/kit/CardFrame.h"

namespace vantora {

// Strong category words that fit neither the title nor the subtitle.
class NoRoomCard : public CardFrame {
    Q_OBJECT

public:
    explicit NoRoomCard(const QList<PlanSuggestion>& items, QWidget* parent = nullptr);
};

} // namespace vantora
