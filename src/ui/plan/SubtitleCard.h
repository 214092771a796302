#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "plan/PlanSuggestion.h"
#include "plan/SubtitleAdvisor.h"
#include "plan/SubtitleDiagnosis.h"
#include "ui/kit/CardFrame.h"
#include "ui/plan/PlanModel.h"

class QVBoxLayout;

namespace vantora {

class MotionPreference;

class CharacterCounter;
class SideBySide;

// The subtitle in effect, whether live, waiting in a version or applied here, its verdict
// against the title, and ready-made subtitles to apply. Kept on the page; only new inputs
// rebuild its rows.
class SubtitleCard : public CardFrame {
    Q_OBJECT

public:
    struct Inputs {
        QString subtitle;
        std::optional<PendingSubtitle> pending;
        bool isConnected = false;
        std::optional<QString> applied;
        QList<PlanSuggestion> suggestions;
        SubtitleAdvisor::Diagnosis diagnosis;
        QList<SubtitleAdvisor::Proposal> proposals;
    };
    explicit SubtitleCard(QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    // The subtitle the plan is built around: applied, else pending, else current.
    static QString planSubtitle(const Inputs& inputs);
    static bool pendingShown(const Inputs& inputs);
    static bool appliedShown(const Inputs& inputs);

    // Under reduced motion the counter and the field change without rolling or shaking.
    void setMotion(const MotionPreference* motion) { m_motion = motion; }

signals:
    // A subtitle to apply, or none to take the applied one back.
    void applyRequested(std::optional<QString> subtitle);
    void editInfoRequested();

private:
    void rebuild();
    void buildRight(bool pending, bool applied);

    Inputs m_inputs;
    bool m_hasInputs = false;
    bool m_showProposals = false;
    CharacterCounter* m_counter;
    QVBoxLayout* m_body;
    SideBySide* m_columns;
    const MotionPreference* m_motion = nullptr;
};

} // namespace vantora
