#pragma once

#include <memory>
#include <vector>

#include <QString>

#include <qcorotask.h>

#include "account/JudgeAuth.h"
#include "account/NolvexResponse.h"
#include "account/ZandroClient.h"
#include "model/Concurrency.h"
#include "model/JSONValue.h"
#include "model/Judgment.h"
#include "platform/CancellationToken.h"

namespace vantora {

class HttpClient;

// The one door to the keyword classifier for a piece of work (a run, a batch of searches):
// bounds the calls in flight, counts the tokens and calls that succeeded, and turns the answers
// about a search into a Judgment. Lives on the main thread; keep it alive until its calls end.
class JudgeService {
public:
    // Requests one call may send while the classifier is overloaded.
    static constexpr int attemptsPerCall = 5;
    // Qt opens at most this many HTTP/1.1 connections to one host per connection manager and
    // queues the rest silently, so each manager carries no more calls than that.
    static constexpr int callsPerSession = 6;
    static constexpr double sessionTimeoutSeconds = 30.0;

    // At least one call runs at a time, whatever the concurrency says.
    JudgeService(JudgeAuth auth, QString model, int concurrency);
    ~JudgeService();
    JudgeService(const JudgeService&) = delete;
    JudgeService& operator=(const JudgeService&) = delete;

    // "kelo:" followed by the model name; every judgment names it as its judge.
    const QString& name() const { return m_name; }
    // Input tokens reported by the calls that succeeded.
    qint64 tokens() const { return m_tokens; }
    // Calls that succeeded.
    qint64 requests() const { return m_requests; }
    // Permits no call holds right now.
    int freePermits() const { return m_semaphore.permits(); }

    // Puts a question set about a state, waiting first for a free permit. The client's errors
    // pass through unchanged, and a failed call leaves the counts as they were.
    QCoro::Task<NolvexResponse> ask(JSONValue state, JSONValue::Object questions,
                                    CancellationToken cancel = {});
    // Asks the keyword questions about a keyword state (store fit only when it has top results).
    // Throws ZandroError::invalidResponse when the intent, realism or kind answer is missing.
    QCoro::Task<Judgment> judge(JSONValue state, CancellationToken cancel = {});

private:
    // One connection manager and the calls it carries right now.
    struct Lane {
        ZandroClient client;
        int calls = 0;
    };

    QString m_name;
    // Enough lanes that every permit can have its own connection.
    std::vector<Lane> m_lanes;
    AsyncSemaphore m_semaphore;
    qint64 m_tokens = 0;
    qint64 m_requests = 0;
};

} // namespace vantora
