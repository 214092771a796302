#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include "appstore/ITunesAppDetail.h"
#include "tracking/WatchedApp.h"
#include "ui/watch/WatchStandings.h"
#include "app/ScreenContext.h"

class QMenu;

namespace vantora {

class ArtworkView;
class CompetitorStore;
class ContentSlot;
class MetricCard;
class PopUpButton;
class WatchStore;

// The page of one watched app: who it is, what its last snapshot says, its trends, what
// changed between days, and its store texts. Opening it checks the app when today's snapshot
// is missing and loads its store record.
class WatchDetailPage : public QWidget {
    Q_OBJECT

public:
    WatchDetailPage(ScreenContext context, WatchedApp app, QWidget* parent = nullptr);

    const WatchedApp& app() const { return m_app; }

private:
    // The header's "More" menu as it stands now.
    QMenu* buildMoreMenu();
    void refresh();
    QWidget* buildHeader();
    QWidget* buildTrends();
    // A new check's figures roll in on the trend cards shown; other changes draw them anew.
    void refreshTrends();
    QWidget* buildChanges();
    // Redraws the standing only when what it shows changed, so the compare menu and the
    // button under the table keep their focus through the stores' other changes.
    void refreshStanding();
    QWidget* buildStanding(const QList<WatchStandings::Comparison>& entries);
    QWidget* buildDetail();
    QWidget* buildReviews();
    // Loads the record's screenshots into the one viewer and brings its window up.
    void openScreenshots(bool iPad, int position);
    static QCoro::Task<void> load(QPointer<WatchDetailPage> page, WatchStore* watch,
                                  CompetitorStore* store, WatchedApp app);

    ScreenContext m_context;
    WatchStore& m_watch;
    CompetitorStore& m_store;
    WatchedApp m_app;
    std::optional<QString> m_compareWith;
    bool m_allSearches = false;
    bool m_allChanges = false;
    bool m_fullNotes = false;
    bool m_fullDescription = false;
    QPointer<ArtworkView> m_artwork;
    std::optional<QString> m_artworkAddress;
    bool m_artworkSet = false;
    ContentSlot* m_header;
    ContentSlot* m_trends;
    // The trend cards as drawn; empty while none are.
    QList<QPointer<MetricCard>> m_trendCards;
    ContentSlot* m_changes;
    ContentSlot* m_standing;
    std::optional<QString> m_shownStanding;
    QPointer<PopUpButton> m_compareMenu;
    ContentSlot* m_detail;
    // Its own slot, so opening the notes or description keeps the reviews read and filtered.
    ContentSlot* m_reviews;
    bool m_detailShown = false;
    std::optional<ITunesAppDetail> m_shownDetail;
    std::optional<QString> m_shownError;
};

} // namespace vantora
