#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "model/CompetitorApp.h"
#include "platform/CancellationToken.h"

namespace vantora {

class AppStoreClient;

// The apps the store shows for the seeds, one search after another, without the user's own
// app: most hits first, then best position, then most ratings. A failed search costs only its
// seed, so this never throws; the client must outlive the task.
QCoro::Task<QList<CompetitorApp>> searchCompetitors(QStringList seeds, QString storefrontCode,
                                                    QString ownAppId, AppStoreClient* client,
                                                    int limit, CancellationToken token = {});

// How much a same-kind app counts as a competitor: found often and rated often weighs more.
double competitorWeight(const CompetitorApp& app);

// The real competitors among judged apps: same-kind apps by weight, with up to half of the
// places first given to apps whose names use a seed's first word (seedHeads, folded singulars).
QList<CompetitorApp> chooseCompetitors(const QList<CompetitorApp>& apps,
                                       const QSet<QString>& seedHeads, qsizetype maxCompetitors);

} // namespace vantora
