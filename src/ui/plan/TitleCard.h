#pragma once

#include <QList>
#include <QString>

#include "plan/PlanSuggestion.h"
#include "ui/kit/CardFrame.h"

class QVBoxLayout;

namespace vantora {

class MotionPreference;

class CharacterCounter;
class FieldWell;
class SideBySide;

// Whether two suggestion lists say the same; their ids are new with every plan and do not count.
bool sameSuggestions(const QList<PlanSuggestion>& a, const QList<PlanSuggestion>& b);

// The title in effect with its count, the category words the plan would add, and the strong
// searches it already covers. Kept on the page; new inputs rebuild only what changed.
class TitleCard : public CardFrame {
    Q_OBJECT

public:
    struct Inputs {
        QString current;
        int limit = 30;
        bool isConnected = false;
        QList<PlanSuggestion> suggestions;
        QString emptyText;
    };

    explicit TitleCard(QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    // Under reduced motion the counter and the field change without rolling or shaking.
    void setMotion(const MotionPreference* motion) { m_motion = motion; }

private:
    Inputs m_inputs;
    bool m_hasInputs = false;
    CharacterCounter* m_counter;
    QVBoxLayout* m_wellSlot;
    QVBoxLayout* m_words;
    SideBySide* m_columns;
    const MotionPreference* m_motion = nullptr;
};

} // namespace vantora
