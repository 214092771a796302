/*
 * Builds the fake services, real clients and sample data that keyword analysis tests run on. The
 * constructor scripts only the account server: a token route and a classifier route that reads
 * each question and answers from the script. The store and suggestion servers start without
 * answers, so a test adds what it needs, for instance with appRecord and resultsOf. The client
 * builders point production classes at these servers, so real request code runs.
 */
#include "AnalysisFakes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "account/JudgeAuth.h"
#include "account/TokenBroker.h"
#include "account/VantoraAPIClient.h"
#include "model/DiskCache.h"
#include "support/TestHome.h"


namespace vantora::test {

namespace {

// Picks the answer by the questions asked, and the order of the tests matters: a same_kind
// question without an intent would otherwise be taken for the realism question alone.
QByteArray answerFor(const QJsonObject& body, const ClassifierScript& script) {
    const QJsonObject questions = body.value("questions").toObject();
    const QJsonObject state = body.value("state").toObject();
    const QString text = state.value("keyword").toObject().value("text").toString();
    QByteArray answers;
    if (questions.contains("same_kind")) {
        const QString name = state.value("other_app").toObject().value("name").toString();
        // A scripted 0.8 gives {"noul":0.8}. An unknown name still gets an answer object, but one
        // without a value.
        answers = script.sameKind.contains(name)
                      ? R"("same_kind":{"noul":)" + QByteArray::number(script.sameKind.value(name)) +
                            "}"
                      : R"("same_kind":{"type":"noul"})";
    } else if (!questions.contains("intent")) {
        answers = R"("realism":{"score":)" +
                  QByteArray::number(script.mainSearchRealism.value(text, 1.0)) + "}";
    } else {
        // The intent is pasted in as written, so the script controls its exact spelling. The kind
        // goes between quotes without escaping and must not contain quotes or backslashes.
        answers = R"("intent":{"noul":)" + script.intent.value(text, "0.5") +
                  R"(},"realism":{"score":2},"kind":{"choice":")" +
                  script.kind.value(text, "generic_category").toUtf8() + R"("})";
        if (questions.contains("serp_fit")) {
            answers += R"(,"serp_fit":{"noul":0.7})";
        }
    }
    // Counts come as whole numbers written with a fraction, as some servers write them.
    return R"({"model":"kelo-latest","answers":{)" + answers +
           R"(},"usage":{"input_tokens":1000.0,"output_tokens":3}})";
}

} // namespace

AnalysisFakes::AnalysisFakes(ClassifierScript script) {
    // The expiry lies far beyond the fixed time used in judge(), so the token stays valid for the
    // whole run.
    account.answer("POST", "/api/v1/token",
                   FakeAnswer::json(200, R"({"accessToken":"grant-1","expiresAt":4102444800})"));
    // Captures a copy of the script, since the handler runs long after the constructor's argument
    // is gone.
    account.handle("POST", "/api/v1/nolvex", [script](const ReceivedRequest& r) {
        const QJsonObject body = r.jsonBody();
        const QString text =
            body.value("state").toObject().value("keyword").toObject().value("text").toString();
        FakeAnswer answer = script.refused.contains(text)
                                ? FakeAnswer::json(400, R"({"message":"refused )" +
                                                            text.toUtf8() + R"("})")
                                : FakeAnswer::json(200, answerFor(body, script));
        // Refusals are held back just like answers.
        answer.delayMs = script.delayMs;
        return answer;
    });
}

AppStoreEndpoints AnalysisFakes::endpoints() const {
    AppStoreEndpoints endpoints;
    endpoints.storeBaseUrl = store.baseUrl();
    endpoints.hintsBaseUrl = suggestions.url(QStringLiteral("/hints-host"));
    return endpoints;
}

std::shared_ptr<AppStoreClient> AnalysisFakes::storeClient(int rpm,
                                                           std::optional<double> budget) const {
    // Every call makes a new limiter, but the cache folder is the same for all clients under one
    // test home.
    return std::make_shared<AppStoreClient>(
        std::make_shared<DiskCache>(TestHome::path() + QStringLiteral("/cache")),
        std::make_shared<RateLimiter>(rpm, budget), endpoints());
}

std::shared_ptr<JudgeService> AnalysisFakes::judge(const QString& model, int concurrency) const {
    // The broker's time stands still at 1800000000, so token validity does not depend on the day
    // the tests run.
    auto broker = TokenBroker::create(
        "device-1", "secret-1", VantoraAPIClient(account.baseUrl()), std::nullopt,
        [] { return QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC); });
    return std::make_shared<JudgeService>(JudgeAuth::proxy(std::move(broker)), model, concurrency);
}

RunReporter ProgressLog::reporter() {
    // The reporter writes through this, so the log must outlive it and stay in place.
    return RunReporter([this](const QString& message, std::optional<int> done,
                              std::optional<int> total) {
        // A done count must come with a total, which is read without a check; 3 of 10 ends in
        // "(3/10)".
        lines.append(done ? QStringLiteral("%1 (%2/%3)").arg(message).arg(*done).arg(*total)
                          : message);
    });
}

QJsonObject appRecord(qint64 id, const QString& name, const QString& seller, qint64 ratings) {
    return QJsonObject{{"trackId", id},          {"trackName", name},
                       {"sellerName", seller},   {"genres", QJsonArray{"Health & Fitness"}},
                       {"description", "Calm nights."}, {"userRatingCount", ratings}};
}

// resultCount is taken from the list, so no apps give 0 and an empty array.
QByteArray resultsOf(const QList<QJsonObject>& apps) {
    QJsonArray results;
    for (const QJsonObject& app : apps) {
        results.append(app);
    }
    return QJsonDocument(QJsonObject{{"resultCount", results.size()}, {"results", results}})
        .toJson(QJsonDocument::Compact);
}

AnalysisOptions testOptions() {
    AnalysisOptions options;
    options.country = "US";
    options.subtitle = "Relax, Focus and Breathe";
    options.liveKeywords = "rain";
    options.model = "kelo-latest";
    options.concurrency = 4;
    options.serp = true;
    // One search per 60 ms, so the limiter hardly slows a test.
    options.serpRpm = 1000;
    options.serpLimit = 8;
    options.mine = true;
    options.count = 30;
    options.maxCandidates = 20;
    options.maxCompetitors = 12;
    options.weights = Weights{0.55, 0.30, 0.15};
    options.minScore = 55;
    return options;
}

} // namespace vantora::test
