/*
 * Takes typed searches, has the analysis session judge them and shows the progress and any
 * problem. start() launches judge(), a coroutine that can outlive the sheet, and refresh() derives
 * the widgets' state from m_judging, m_finished, m_progress and m_problem. m_generation numbers
 * the attempts, so an answer to an earlier or cancelled one is dropped.
 */
#include "ui/keywords/JudgeSearchesSheet.h"

#include <QShowEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "ui/keywords/AddSearchesTexts.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/FirstField.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/PlanBits.h"

namespace vantora {

JudgeSearchesSheet::JudgeSearchesSheet(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                                       std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_field(new InputField(QStringLiteral("workout log, gym tracker"),
                             InputField::Options{QString(), true, false, true}))
    , m_status(PlanBits::label(QString(), 11, QFont::Normal, hueColor(Hue::neutral), true))
    , m_cancel(new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary))
    , m_add(new PillButton(QStringLiteral("Add Search"), PillButton::Kind::prominent))
    , m_done(new PillButton(QStringLiteral("Done"), PillButton::Kind::prominent))
    , m_spinner(new MiniSpinner(12)) {
    setWindowTitle(QStringLiteral("Add Searches"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(16);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(PlanBits::label(QStringLiteral("Add Searches"), 15, QFont::DemiBold,
                                      Palette::textPrimary()));
    header->addWidget(PlanBits::label(
        addSearchesExplanation(brandPart(m_app->displayName(m_run->storefront())),
                               m_run->storefront()),
        12, QFont::Normal, hueColor(Hue::neutral), true));
    body->addLayout(header);
    auto* fieldGroup = new QVBoxLayout;
    fieldGroup->setSpacing(6);
    fieldGroup->addWidget(new FieldLabel(QStringLiteral("Searches")));
    m_field->setLabel(QStringLiteral("Searches"));
    fieldGroup->addWidget(m_field);
    auto* statusLine = new QHBoxLayout;
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(8);
    statusLine->addWidget(m_spinner, 0, Qt::AlignVCenter);
    statusLine->addWidget(m_status, 1);
    m_spinner->hide();
    fieldGroup->addLayout(statusLine);
    body->addLayout(fieldGroup);
    outer->addLayout(body);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_cancel);
    row->addWidget(m_add);
    row->addWidget(m_done);
    outer->addWidget(new SheetFooter(nullptr, buttons));

    connect(m_field, &InputField::edited, this, &JudgeSearchesSheet::refresh);
    connect(m_field, &InputField::submitted, this, &JudgeSearchesSheet::start);
    connect(m_add, &QAbstractButton::clicked, this, &JudgeSearchesSheet::start);
    connect(m_cancel, &QAbstractButton::clicked, this, &JudgeSearchesSheet::reject);
    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    // The editor has the focus while typing and receives Return before the dialog does, so the key
    // has to be caught there.
    m_field->editor()->installEventFilter(this);
    refresh();
}

// The keypad's Enter carries KeypadModifier, which is masked out so that it counts like Return;
// Control is let through too. Shift or Alt remains after the mask and makes the answer false.
bool JudgeSearchesSheet::isDefaultKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier)) == Qt::NoModifier;
}

// While a judging is under way the key does nothing, as start() returns at once.
void JudgeSearchesSheet::defaultAction() {
    if (m_finished) {
        accept();
    } else {
        start();
    }
}

bool JudgeSearchesSheet::eventFilter(QObject* watched, QEvent* event) {
    // Return submits the field as the Add button would; Shift-Return still breaks the line.
    if (watched == m_field->editor() && event->type() == QEvent::KeyPress &&
        isDefaultKey(*static_cast<QKeyEvent*>(event))) {
        defaultAction();
        // Reporting the event as handled keeps it from the editor, which would add a line break.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void JudgeSearchesSheet::keyPressEvent(QKeyEvent* event) {
    // The pill buttons are no push buttons, so the dialog has no default button of its own.
    if (isDefaultKey(*event)) {
        defaultAction();
        return;
    }
    QDialog::keyPressEvent(event);
}

void JudgeSearchesSheet::refresh() {
    const AddSearchesPlan plan = AddSearchesPlan::of(m_field->text(), *m_run);
    m_add->setText(plan.addTitle());
    m_add->setEnabled(!plan.toAdd.isEmpty() && !m_judging);
    m_add->setVisible(!m_finished);
    m_cancel->setVisible(!m_finished);
    m_done->setVisible(m_finished);
    m_field->setEnabled(!m_judging && !m_finished);
    m_spinner->setVisible(m_progress.has_value());
    // Progress goes before a problem, and a problem before the hint. A problem stays in view while
    // the text is edited, until start() clears it.
    if (m_progress) {
        m_status->setText(m_progress->text());
        static_cast<KitLabel*>(m_status)->setColour(hueColor(Hue::neutral));
    } else if (m_problem) {
        m_status->setText(*m_problem);
        static_cast<KitLabel*>(m_status)->setColour(hueColor(Hue::danger));
    } else {
        m_status->setText(plan.hint());
        static_cast<KitLabel*>(m_status)->setColour(hueColor(Hue::neutral));
    }
}

void JudgeSearchesSheet::start() {
    // The plan is made again and checked here because Return and the field's submit arrive without
    // passing the Add button, whose disabled state would not stop them.
    const AddSearchesPlan plan = AddSearchesPlan::of(m_field->text(), *m_run);
    if (plan.toAdd.isEmpty() || m_judging || m_finished) {
        return;
    }
    m_problem.reset();
    // Set before the first report arrives, so the spinner and its text appear at once.
    m_progress = AddProgress{AddProgress::Step::ReadingResults, 0, int(plan.toAdd.size())};
    m_judging = true;
    // The number has to be raised before judge() is called, which reads it as its own.
    ++m_generation;
    // Each attempt gets a new token, as the one before may have been cancelled.
    m_cancelJudging = CancellationToken();
    refresh();
    // The run, the app and the searches are passed by value and the sheet as a QPointer, because
    // the coroutine goes on after start() returns and perhaps after the sheet is gone.
    fireAndForget(
        judge(QPointer<JudgeSearchesSheet>(this), plan.toAdd, m_run, m_app, m_cancelJudging));
}

void JudgeSearchesSheet::reject() {
    // Cancel, Escape or closing: the judging stops before anything is stored, and this sheet
    // stops listening, so a late answer neither selects rows nor shows a problem.
    m_cancelJudging.cancel();
    m_judging = false;
    m_progress.reset();
    // The closed dialog may still exist, so a QPointer to it need not be null; the raised number
    // is what makes judge() drop its result then.
    ++m_generation;
    QDialog::reject();
}

QCoro::Task<void> JudgeSearchesSheet::judge(QPointer<JudgeSearchesSheet> sheet,
                                            QStringList searches,
                                            std::shared_ptr<AnalysisRun> run,
                                            std::shared_ptr<TrackedApp> app,
                                            CancellationToken cancel) {
    // The session and the number are read before the first co_await, while the sheet is sure to
    // exist. After it, the sheet may be null and has to be checked before each use.
    AnalysisSession& session = sheet->m_context.services.analysis();
    const quint64 generation = sheet->m_generation;
    // Reports are passed to the main thread, where widgets have to be used. The checks are made
    // when the posted call runs, since the attempt may have ended by then. m_judging is among them
    // because a finished attempt keeps its number, and a late report would bring the spinner back.
    const std::function<void(AddProgress)> report = [sheet, generation](AddProgress progress) {
        postToMain([sheet, generation, progress] {
            if (!sheet.isNull() && sheet->m_judging && sheet->m_generation == generation) {
                sheet->m_progress = progress;
                sheet->refresh();
            }
        });
    };
    try {
        QCoro::Task<AnalysisSession::AddOutcome> adding =
            session.addSearches(searches, std::move(run), std::move(app), report, cancel);
        const AnalysisSession::AddOutcome outcome = co_await std::move(adding);
        if (sheet.isNull() || sheet->m_generation != generation) {
            co_return;
        }
        // With nothing added, the user's present selection is left alone rather than emptied.
        if (!outcome.added.isEmpty()) {
            sheet->m_context.window.setKeywordSelection(outcome.added);
        }
        sheet->m_judging = false;
        sheet->m_progress.reset();
        // Success closes the sheet without a word; it stays open only to name the searches that
        // failed.
        if (outcome.failed.isEmpty()) {
            sheet->accept();
            co_return;
        }
        sheet->m_problem = addSearchesProblem(outcome.added.size(), outcome.failed);
        // Part of the work is stored, so this attempt is over: refresh() now locks the field and
        // offers Done in place of Add and Cancel.
        sheet->m_finished = true;
        sheet->refresh();
    } catch (const CancelledError&) {
        // Cancelling is no failure, so the sheet returns to typing without a problem text.
        if (!sheet.isNull() && sheet->m_generation == generation) {
            sheet->m_judging = false;
            sheet->m_progress.reset();
            sheet->refresh();
        }
    } catch (const std::exception& error) {
        // m_finished stays false here, so the field and Add come back and the same text can be
        // tried again.
        if (!sheet.isNull() && sheet->m_generation == generation) {
            sheet->m_judging = false;
            sheet->m_progress.reset();
            sheet->m_problem = QString::fromUtf8(error.what());
            sheet->refresh();
        }
    }
}

void JudgeSearchesSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Typing starts in the sheet's first field, not on a control above it.
    if (!event->spontaneous()) {
        // Spontaneous show events come from the window system, such as when a minimised window is
        // restored; the focus then stays where the user left it.
        focusFirstField(this);
    }
}

} // namespace vantora
