#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QPointer>

#include <qcorotask.h>

#include "analysis/AddProgress.h"
#include "platform/CancellationToken.h"
#include "app/ScreenContext.h"

class QLabel;
class QHBoxLayout;
class QKeyEvent;

namespace vantora {

class AnalysisRun;
class InputField;
class MiniSpinner;
class PillButton;
class TrackedApp;

// Lets the user type searches of their own into a run: they are judged, added beside the
// mined ones and selected in the Keywords table. Shows the judging's progress, and names the
// searches that could not be judged.
class JudgeSearchesSheet : public QDialog {
    Q_OBJECT

public:
    JudgeSearchesSheet(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                       std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    InputField* field() const { return m_field; }
    QLabel* status() const { return m_status; }
    MiniSpinner* spinner() const { return m_spinner; }
    PillButton* addButton() const { return m_add; }
    bool isJudging() const { return m_judging; }
    bool isFinished() const { return m_finished; }

    // Starts judging what is to be added; nothing while judging or with nothing to add.
    void start();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Return: Add while typing, Done once finished.
    static bool isDefaultKey(const QKeyEvent& key);
    void defaultAction();
    void refresh();
    static QCoro::Task<void> judge(QPointer<JudgeSearchesSheet> sheet, QStringList searches,
                                   std::shared_ptr<AnalysisRun> run,
                                   std::shared_ptr<TrackedApp> app, CancellationToken cancel);

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    InputField* m_field;
    QLabel* m_status;
    PillButton* m_cancel;
    PillButton* m_add;
    PillButton* m_done;
    MiniSpinner* m_spinner;
    std::optional<AddProgress> m_progress;
    std::optional<QString> m_problem;
    bool m_judging = false;
    bool m_finished = false;
    // Each judging gets a number; a report of an earlier one is dropped.
    quint64 m_generation = 0;
    // Cancels the running judging, so searches of a cancelled sheet are never added.
    CancellationToken m_cancelJudging;
};

} // namespace vantora
