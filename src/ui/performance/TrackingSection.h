#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "plan/ListingChange.h"
#include "plan/ListingState.h"
#include "ui/performance/TrackingSummary.h"

class QVBoxLayout;

namespace vantora {

class NextTurn;

class ASCSession;
class AnalysisRun;
class AnalysisSession;
class ChangeResultsSheet;
class PillButton;
class PublishCenter;
class TrackedApp;

// Ties the app's listing to its followed searches on the Plan page: the latest listing change
// with its results, and three cards of coverage and ranks.
class TrackingSection : public QWidget {
    Q_OBJECT

public:
    enum class Part { update, headline, both };

    TrackingSection(AnalysisSession& analysis, ASCSession& asc, PublishCenter& publishing,
                    std::shared_ptr<TrackedApp> app, std::shared_ptr<AnalysisRun> run,
                    ListingState live, ListingState planned, Part part, QWidget* parent = nullptr);

    // The Plan page hands over its live and planned listings as they change.
    void setListings(const ListingState& live, const ListingState& planned);
    QList<TrackingLine> lines() const;
    std::optional<ListingChange> latestChange() const;
    PillButton* resultsButton() const { return m_results; }
    ChangeResultsSheet* openResults();

private:
    void refresh();
    QString storefront() const;

    AnalysisSession& m_analysis;
    ASCSession& m_asc;
    PublishCenter& m_publishing;
    std::shared_ptr<TrackedApp> m_app;
    std::shared_ptr<AnalysisRun> m_run;
    ListingState m_live;
    ListingState m_planned;
    Part m_part;
    NextTurn* m_refresher = nullptr;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    PillButton* m_results = nullptr;
};

} // namespace vantora
