#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QWidget>

#include "model/ExploreResults.h"
#include "ui/explore/ExploreLine.h"

namespace vantora {

// Above the table of a ranking exploration: the tier of ranks shown with its counts, the link
// to the Rankings after searches were added there, and the choice of the app compared.
class RankBar : public QWidget {
    Q_OBJECT

public:
    struct Candidate {
        QString id;
        QString name;
    };
    struct State {
        QList<ExploreLine> lines;
        QString rankedName;
        int tier = 200;
        // "12 added · Open Foo's Rankings", when searches were added for the compared app.
        std::optional<QString> addedText;
        QList<Candidate> candidates;
        std::optional<QString> comparedId;
    };

    explicit RankBar(State state, QWidget* parent = nullptr);

    // How many lines rank within the first `tier` places; unranked lines count nowhere.
    static int countWithin(const QList<ExploreLine>& lines, int tier);
    static QList<int> tiers() { return {10, 50, 200}; }

signals:
    void tierPicked(int tier);
    // The link after an add asked for the compared app's Rankings.
    void rankingsRequested();
    // The app whose ranks the table shows beside the ranked app's, by id.
    void compareChosen(const QString& appId);
};

} // namespace vantora
