#pragma once

#include <memory>
#include <optional>

#include <QStringList>
#include <QWidget>

#include "model/ExploreResults.h"
#include "app/ScreenContext.h"

namespace vantora {

class Exploration;

// The inspector of an exploration: the one selected search in words and gauges, where the
// explored app and the user's app place for it, who Apple shows first, and where it was
// found; or an empty state for none or several selected.
class ExploreDetailPane : public QWidget {
    Q_OBJECT

public:
    ExploreDetailPane(ScreenContext context, std::optional<ExploreResults::Search> search,
                      int selectionCount, std::shared_ptr<Exploration> exploration,
                      ExploreResults results, QWidget* parent = nullptr);

    // The ids of the apps Apple shows first for the search, in order.
    QStringList topAppIds() const;
    // The own app the "Where it ranks" section compares, when one is picked.
    std::optional<QString> ownAppId() const;

private:
    QWidget* buildDetail();
    QWidget* buildPlaces();
    QWidget* buildPopularity();
    QWidget* buildDifficulty();
    QWidget* buildTopApps();
    QWidget* buildOrigins();

    ScreenContext m_context;
    std::optional<ExploreResults::Search> m_search;
    std::shared_ptr<Exploration> m_exploration;
    ExploreResults m_results;
};

} // namespace vantora
