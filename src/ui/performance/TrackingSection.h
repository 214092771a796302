#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include "analysis/FollowedSearchParts.h"
#include "plan/ListingChange.h"
#include "plan/ListingState.h"
#include "plan/ListingWords.h"
#include "ui/kit/MetricCard.h"
#include "ui/performance/TrackingSummary.h"

class QVBoxLayout;

namespace vantora {

class NextTurn;

class ASCSession;
class AnalysisRun;
class AnalysisSession;
class ChangeResultsSheet;
class MotionPreference;
class PublishCenter;
class TrackedApp;

// Ties the app's listing to its followed searches on the Plan page: the latest listing change
// with its results, and three cards of coverage and ranks. The cards weigh thousands of searches
// against both listings on a worker, and a new figure rolls in on its own card: the many
// changes of a rank check keep the window's thread free. A few searches are weighed at once, and
// the section is drawn when first shown, so the page's first picture holds it in its place.
class TrackingSection : public QWidget {
    Q_OBJECT

public:
    enum class Part { update, headline, both };

    TrackingSection(AnalysisSession& analysis, ASCSession& asc, PublishCenter& publishing,
                    std::shared_ptr<TrackedApp> app, std::shared_ptr<AnalysisRun> run,
                    ListingState live, ListingState planned, Part part,
                    const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    // The Plan page hands over its live and planned listings as they change.
    void setListings(const ListingState& live, const ListingState& planned);
    // The followed searches as the cards last counted them; empty until they first are.
    QList<TrackingLine> lines() const { return m_lines; }
    // The cards as shown, in order; empty until they are first counted.
    QList<MetricCard*> cards() const;
    std::optional<ListingChange> latestChange() const;
    ChangeResultsSheet* openResults();

    // Fewer followed searches than this are weighed on the window's thread.
    static constexpr qsizetype countNowBelow = 2000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Everything the cards are counted from, taken on this thread as plain values.
    struct CardInputs {
        FollowedSearchParts searches;
        QList<RankPoint> points;
        QString storefront;
        std::shared_ptr<const ListingWords> live;
        std::shared_ptr<const ListingWords> planned;
        bool ascConnected = false;

        bool operator==(const CardInputs& other) const = default;
    };
    struct CardFigures {
        QList<TrackingLine> lines;
        QList<MetricCard::Content> cards;
    };

    void refresh();
    // Asks the app's store information once, after the first picture of the window's screen
    // whole that follows the section's being shown whole.
    void askAppInfoSoon();
    void refreshUpdateLine();
    void refreshCards();
    static CardFigures countFigures(const CardInputs& inputs);
    static QCoro::Task<void> countCards(QPointer<TrackingSection> section, CardInputs inputs);
    void showCards(const CardFigures& figures);
    void showWaitingCards(bool ascConnected);
    QString storefront() const;

    AnalysisSession& m_analysis;
    ASCSession& m_asc;
    PublishCenter& m_publishing;
    std::shared_ptr<TrackedApp> m_app;
    std::shared_ptr<AnalysisRun> m_run;
    ListingState m_live;
    ListingState m_planned;
    // The singular forms of each listing, made once when it is handed over.
    std::shared_ptr<const ListingWords> m_liveWords;
    std::shared_ptr<const ListingWords> m_plannedWords;
    Part m_part;
    // Whether a counted card's figure rolls to its new digits or is simply replaced.
    const MotionPreference* m_motion;
    NextTurn* m_refresher = nullptr;
    QVBoxLayout* m_layout;
    QWidget* m_update = nullptr;
    // The change and day the update line shows; no line is drawn again for the same.
    std::optional<std::pair<std::optional<ListingChange>, QString>> m_updateShown;
    QWidget* m_cardRow = nullptr;
    // Cards standing in for those counted on a worker, at their place, until they arrive.
    QWidget* m_waitingRow = nullptr;
    QList<MetricCard*> m_cards;
    QList<TrackingLine> m_lines;
    // What the cards shown or being counted were counted from; the same inputs count nothing.
    std::optional<CardInputs> m_counted;
    bool m_counting = false;
    bool m_countAgain = false;
    bool m_shownOnce = false;
    bool m_infoAsked = false;
};

} // namespace vantora
