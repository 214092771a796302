/*
 * Words the views shown in place of a plan: the progress checklist of a running analysis, and the
 * titles and explanations for a missing plan or listing. progress lays the session's status over
 * the fixed list of steps, matching them by index. The other functions choose their sentence by
 * whether other storefronts have plans or runs exist. Storefront codes are turned into names
 * through one helper, so the sentences name a storefront alike.
 */
#include "ui/plan/PlanStateTexts.h"

#include "model/Storefront.h"
#include "platform/ProgressText.h"
#include "ui/kit/ConjunctionList.h"

namespace vantora::PlanStateTexts {

namespace {

QString planStateSentenceName(const QString& code) {
    return storefrontForCode(code).storefrontNameInSentence();
}

} // namespace

const QStringList& defaultSteps() {
    // The position in this list is the step's number: currentStep and the keys of stepLog are
    // matched against it, so adding or moving an entry must go together with the numbers the
    // analysis reports. The list is built once and returned by reference.
    static const QStringList steps{
        QStringLiteral("Fetching the App Store listing"),
        QStringLiteral("Checking your main searches"),
        QStringLiteral("Searching the store for competitors"),
        QStringLiteral("Apps ranking for those searches"),
        QStringLiteral("Judging which apps are real competitors"),
        QStringLiteral("Reading App Store autocomplete suggestions"),
        QStringLiteral("Candidate keywords from competitors and autocomplete"),
        QStringLiteral("Judging candidates"),
        QStringLiteral("Expanding with autocomplete for the best candidates"),
        QStringLiteral("Fetching top results for the shortlist"),
        QStringLiteral("Final judgement with top results"),
    };
    return steps;
}

ProgressChecklist::Progress progress(const AnalysisStatus& status, const QString& storefront) {
    using State = ProgressChecklist::Step::State;
    ProgressChecklist::Progress progress;
    // Cancelling is recognised by the exact message text, so a change of that wording where the
    // status is set has to be made here too.
    const bool cancelling = status.isRunning && status.message == u"Cancelling";
    // Without a current step, -1 matches no index and leaves every step upcoming. With step 2
    // current, steps 0 and 1 are done, 2 is current and 3 to 10 are upcoming.
    const int current = status.currentStep.value_or(-1);
    for (int index = 0; index < defaultSteps().size(); ++index) {
        ProgressChecklist::Step step;
        step.id = index;
        if (index < current) {
            step.state = State::done;
            // A finished step shows what was logged for it, and its default wording if nothing
            // was.
            step.text = status.stepLog.value(index, defaultSteps()[index]);
        } else if (index == current) {
            step.state = State::current;
            step.text = cancelling ? QStringLiteral("Cancelling") : status.message;
        } else {
            step.state = State::upcoming;
            step.text = defaultSteps()[index];
        }
        progress.steps.append(step);
    }
    progress.title = QStringLiteral("Finding keywords for ") + planStateSentenceName(storefront);
    // While cancelling, the message carries no count, since the done and total figures belong to
    // the work being stopped.
    if (cancelling) {
        progress.message = QStringLiteral("Cancelling");
    } else {
        const QString base =
            status.message == u"Starting" ? QStringLiteral("Starting…") : status.message;
        progress.message = progressCountSuffix(base, status.done, status.total);
    }
    // The counts are passed on only while a step is current; otherwise the checklist keeps its own
    // defaults for them.
    if (current >= 0) {
        if (status.done) {
            progress.done = *status.done;
        }
        if (status.total) {
            progress.total = *status.total;
        }
    }
    progress.isCancelling = cancelling;
    progress.note = QStringLiteral("Two to four minutes on a fresh app, most of it waiting on "
                                   "Apple's search API. Re-runs use the cache.");
    return progress;
}

QString noPlanTitle(const QString& storefront, const QStringList& otherStorefronts, bool hasRuns) {
    // The storefront is named as soon as there is something to tell it apart from: a plan
    // elsewhere or an earlier run. The explanation below looks at the other storefronts alone, so
    // with runs but no other plans the title names the storefront and the text stays general.
    if (otherStorefronts.isEmpty() && !hasRuns) {
        return QStringLiteral("No plan yet");
    }
    return QStringLiteral("No plan yet for ") + planStateSentenceName(storefront);
}

QString noPlanExplanation(const QString& storefront, const QStringList& otherStorefronts) {
    if (otherStorefronts.isEmpty()) {
        return QStringLiteral("Vantora finds the searches people type for apps like yours, judges "
                              "each one, and turns the winners into a title, subtitle and keyword "
                              "field you can paste into App Store Connect.");
    }
    QStringList names;
    for (const QString& code : otherStorefronts) {
        names.append(planStateSentenceName(code));
    }
    return QStringLiteral("Each storefront gets its own analysis, because people search "
                          "differently in each country. You have plans for ") +
           conjunctionList(names) +
           QStringLiteral("; pick one in the storefront menu, or find keywords for ") +
           planStateSentenceName(storefront) + QStringLiteral(" now.");
}

QString noListingMessage(const QString& storefront) {
    return QStringLiteral("Find keywords again for ") + planStateSentenceName(storefront) +
           QStringLiteral(" to read the listing.");
}

} // namespace vantora::PlanStateTexts
