#pragma once

#include <optional>

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace vantora {

class CrossFade;
class KitLabel;
class PillButton;

// The card shown while long work runs: the product mark with a title and a live message, the
// work's steps as a checklist, a bar with a count under the current step when counts are known,
// and a footer with a note and a Cancel button.
class ProgressChecklist : public QWidget {
    Q_OBJECT

public:
    struct Step {
        enum class State { done, current, upcoming };
        int id = 0;
        QString text;
        State state = State::upcoming;

        friend bool operator==(const Step&, const Step&) = default;
    };

    struct Progress {
        QString title;
        QString message;
        QList<Step> steps;
        std::optional<qint64> done;
        std::optional<qint64> total;
        bool isCancelling = false;
        QString note;
    };

    explicit ProgressChecklist(Progress progress, QWidget* parent = nullptr);

    // Shows new progress; rows keep their identity (and drawn check marks) by step id.
    void setProgress(Progress progress);
    // Redraws the rows: under reduced motion ticks stand drawn and nothing spins.
    void setReduceMotion(bool reduced);
    bool reduceMotion() const { return m_reduceMotion; }
    // How much of a done step's check mark is drawn (0 to 1); nothing for unknown ids.
    std::optional<double> drawnFraction(int stepId) const;

    QSize sizeHint() const override;

signals:
    // Cancel was pressed while the work was not already cancelling.
    void cancelRequested();

private:
    // The card's widest, its shadow included.
    static int cardWidth();
    void rebuildSteps();

    Progress m_progress;
    bool m_reduceMotion = false;
    KitLabel* m_title;
    KitLabel* m_message;
    KitLabel* m_note;
    QVBoxLayout* m_stepList;
    PillButton* m_cancel;
    QList<QWidget*> m_rows;
    // The new status sentence dissolves in over the old one.
    CrossFade* m_messageFade;
};

// "Finding searches, done" / ", in progress" / ", to do".
QString checklistStepSpoken(const QString& text, ProgressChecklist::Step::State state);
// The width of the current step's fill, or nothing when the bar must be indeterminate.
std::optional<double> checklistFillWidth(std::optional<qint64> done, std::optional<qint64> total,
                                         double width);
// "3 of 12".
QString checklistCountText(qint64 done, qint64 total);

} // namespace vantora
