#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "account/ZandroAnswer.h"
#include "analysis/RunLists.h"
#include "model/Candidate.h"
#include "model/CompetitorApp.h"
#include "model/JSONValue.h"
#include "model/Judgment.h"
#include "model/Listing.h"
#include "platform/CancellationToken.h"

namespace vantora {

class AppStoreClient;
class JudgeService;

// The classifier's answers by question id.
using Answers = QMap<QString, ZandroAnswer>;

// Puts a question set about one search before the classifier; its errors pass through.
QCoro::Task<Answers> askKeywordQuestions(QString text, std::shared_ptr<JudgeService> judge,
                                         Listing listing, JSONValue::Object questions,
                                         CancellationToken token = {});

// Puts a question set about another app before the classifier; its errors pass through.
QCoro::Task<Answers> askAppQuestions(CompetitorApp app, std::shared_ptr<JudgeService> judge,
                                     Listing listing, JSONValue::Object questions,
                                     CancellationToken token = {});

// Judges one search, with store fit when the table holds top results under its exact text.
// Numbers the classifier sent that are not finite come back as 0.
QCoro::Task<Judgment> judgeCandidate(Candidate candidate, std::shared_ptr<JudgeService> judge,
                                     Listing listing, TopResults topResults,
                                     CancellationToken token = {});

// How likely each app is the same kind of app as the user's, by app id; apps whose question
// failed or went unanswered are left out. Never throws.
QCoro::Task<QHash<QString, double>> judgeSameKind(Listing listing, QList<CompetitorApp> apps,
                                                  std::shared_ptr<JudgeService> judge, int limit,
                                                  std::function<void(int, int)> progress = {},
                                                  CancellationToken token = {});

// The store's suggestions for a prompt, or none when the fetch fails or is cancelled.
QCoro::Task<QStringList> fetchSuggestions(QString prompt, std::shared_ptr<AppStoreClient> client,
                                          QString country, CancellationToken token = {});

// Every number of a judgment that sorts or scores made finite (not finite counts as 0).
Judgment finiteJudgment(Judgment judgment);

} // namespace vantora
