#pragma once

#include <memory>

#include <QList>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include "analysis/AnalysisOptions.h"
#include "analysis/RunReporter.h"
#include "model/AnalysisResults.h"
#include "model/Candidate.h"
#include "platform/CancellationToken.h"

namespace vantora {

class AppStoreClient;
class JudgeService;

// "Find Keywords" for one app in one storefront: reads the listing, finds the main searches
// and the real competitors, mines and judges candidate searches, expands the best, fetches the
// top results of a shortlist, judges it again and scores it with the user's weights.
//
// userTerms are the user's own searches, judged in every run; excludedTerms the normalised
// texts of searches the user removed, never mined back in. The run shares ownership of its
// client and judge and holds nothing else of its caller, so the caller may go away while it
// waits. Throws AnalysisError, or CancelledError once the token is cancelled and the run
// reaches one of its checks.
QCoro::Task<AnalysisResults> runAnalysis(QString appId, AnalysisOptions options,
                                         QList<Candidate> userTerms, QSet<QString> excludedTerms,
                                         std::shared_ptr<AppStoreClient> client,
                                         std::shared_ptr<JudgeService> judge,
                                         RunReporter reporter, CancellationToken token = {});

} // namespace vantora
