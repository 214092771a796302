#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "appstore/CompetitorStore.h"
#include "ui/domain/NextTurn.h"
#include "ui/competitors/ReviewFilter.h"

class QGridLayout;
class QVBoxLayout;

namespace vantora {

class GlassSegmented;
class InputField;
class LinkButton;
class PillButton;
class ReviewCard;
class StarDistribution;

// Reads what customers say about one app in one storefront: the first page at once, every
// page on request, filtered by stars, version and words, headed by a summary and laid out as
// cards a few at a time. All reading and keeping of reviews is the store's. A refresh redraws the
// summary and the cards; the filter row the user types and clicks in is made once and only
// updated, so typing, focus and selection in the words field survive every refresh.
class ReviewBrowser : public QWidget {
    Q_OBJECT

public:
    using ReviewSort = CompetitorStore::ReviewSort;

    ReviewBrowser(CompetitorStore& store, QString appId, QString country,
                  std::optional<double> overall, int pageSize, QWidget* parent = nullptr);

    ReviewSort sort() const { return m_sort; }
    void setSort(ReviewSort sort);
    const ReviewFilter& filter() const { return m_filter; }
    void setFilter(const ReviewFilter& filter);
    void toggleStar(int stars);
    void showMore();
    void loadAll();

    // What the body shows, for a reader that cannot see it.
    QList<ReviewCard*> cards() const;
    QString statusText() const;
    QString summaryText() const;
    // The read-all control's text: the button's, the progress or the count.
    QString readAllText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<AppReview> loaded() const;
    void scheduleRebuild();
    void rebuild();
    void rebuildReadAll();
    void makeFilterRow();
    void updateFilterRow(const QList<AppReview>& list);
    void pickVersion();
    void layoutCards();
    static QCoro::Task<void> readHelpful(QPointer<ReviewBrowser> browser, CompetitorStore* store,
                                         QString appId, QString country);

    QPointer<CompetitorStore> m_store;
    QString m_appId;
    QString m_country;
    std::optional<double> m_overall;
    int m_pageSize;
    ReviewSort m_sort = ReviewSort::Recent;
    ReviewFilter m_filter;
    // The histogram shown now, and the row its keyboard was on, which the next one starts on.
    QPointer<StarDistribution> m_stars;
    int m_currentStars = 5;
    std::optional<int> m_shown;

    GlassSegmented* m_sorts;
    QWidget* m_readAll;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    // The summary and stars, or the state of the first read.
    QVBoxLayout* m_headLayout;
    // The version pick, the words field and the clear button, kept across refreshes.
    QWidget* m_filters;
    PillButton* m_versions = nullptr;
    InputField* m_words = nullptr;
    LinkButton* m_clear = nullptr;
    QList<ReviewVersionOption> m_versionOptions;
    // The cards, or why there are none.
    QVBoxLayout* m_resultsLayout;
    QWidget* m_grid = nullptr;
    QList<ReviewCard*> m_cards;
    QString m_status;
    QString m_summary;
    QString m_readAllText;
    int m_columns = 0;
    NextTurn m_rebuild;
};

} // namespace vantora
