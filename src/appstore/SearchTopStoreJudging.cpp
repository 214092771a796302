#include "appstore/SearchTopStore.h"

#include <QPointer>

#include "account/ClassifierQuestions.h"
#include "appstore/AimState.h"
#include "account/JudgeService.h"
#include "account/ZandroError.h"
#include "platform/Clock.h"
#include "platform/ScopeExit.h"

namespace vantora {

namespace {

// The classifier's failures that mean this account may not ask it at all.
bool isRefusal(const ZandroError& error) {
    switch (error.kind()) {
    case ZandroError::Kind::MissingKey:
    case ZandroError::Kind::Unauthorized:
    case ZandroError::Kind::SignedOut:
        return true;
    default:
        return false;
    }
}

} // namespace

QCoro::Task<void> SearchTopStore::judgeTop(QString search, QString storefront,
                                           JudgeService* service, CancellationToken token) {
    const QString key = searchKey(storefront, search);
    const QString code = storefront.toLower();
    // The store may go while the classifier is asked: after that it is touched only while it is
    // there.
    const QPointer<SearchTopStore> self(this);
    // Every way out leaves the search free for the difficulty score and counts it as done.
    const auto finish = ScopeExit([self, key, code] {
        if (self) {
            self->m_asking.remove(key);
            self->m_changes.note(key);
            self->notifyChanged();
            self->m_fill.step(code);
        }
    });
    const QString today = Clock::current().today();
    const auto top = m_tops.constFind(key);
    if (m_judgeRefused || m_isBusy() || top == m_tops.constEnd()) {
        co_return;
    }
    const QList<PositionedEntry> toJudge =
        entriesToJudge(top->entries, m_aims.value(key), today);
    if (toJudge.isEmpty()) {
        co_return;
    }

    NolvexResponse response;
    try {
        response = co_await service->ask(aimState(search, storefront, toJudge),
                                         builtForQuestions(int(toJudge.size())), token);
    } catch (const ZandroError& error) {
        if (self && isRefusal(error)) {
            setJudgeRefused(true);
        }
        co_return;
    } catch (...) {
        // A failed judging leaves the apps without a verdict, to be asked again by a later fill.
        co_return;
    }
    if (!self) {
        co_return;
    }

    // Read again: the table may have changed while the classifier was asked.
    AimTable answers = m_aims.value(key);
    for (qsizetype i = 0; i < toJudge.size(); ++i) {
        const ZandroAnswer* answer = response.answer(QStringLiteral("built_for_%1").arg(i));
        if (answer && answer->noul) {
            answers.insert(toJudge[i].second.id, AimAnswer{*answer->noul, today});
        }
    }
    m_aims.insert(key, answers);
    m_changes.note(key);
    notifyChanged();
    saveAims(key);
}

} // namespace vantora
