#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QScrollArea>

#include <qcorotask.h>

#include "analysis/CompetitorEntry.h"
#include "appstore/ITunesAppDetail.h"
#include "plan/KeywordRow.h"
#include "ui/domain/NextTurn.h"
#include "app/ScreenContext.h"

class QVBoxLayout;

namespace vantora {

class AnalysisRun;
class ReviewBrowser;
class TrackedApp;

// The page of one competitor of a run: who it is, then, once its App Store record is in, its
// facts, chart momentum, why it competes, where it ranks against the user's app, the words of
// its name, screenshots, release notes, description and reviews. Until then a placeholder, or
// the failed load's message. One page per competitor: choosing another makes a new page.
class CompetitorDetailView : public QScrollArea {
    Q_OBJECT

public:
    CompetitorDetailView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                         std::shared_ptr<TrackedApp> app, CompetitorEntry entry,
                         QWidget* parent = nullptr);
    ~CompetitorDetailView() override;

    const CompetitorEntry& entry() const { return m_entry; }
    // The titles of the sections shown, in order; empty while loading or failed.
    QStringList sectionTitles() const;
    // "loading", "failed" or "sections".
    QString state() const { return m_state; }
    QString headerName() const { return m_headerName; }
    QString headerDetail() const { return m_headerDetail; }
    std::optional<QString> saveError() const { return m_saveError; }
    void setSaveError(const std::optional<QString>& error);
    ReviewBrowser* reviews() const { return m_reviews; }

    // Opens the Screenshots window at a screenshot of the shown list.
    void openScreenshots(qsizetype index);
    void saveScreenshot(qsizetype index);
    void saveAllScreenshots();

private:
    void scheduleRender();
    void render();
    void renderHeader(const std::optional<ITunesAppDetail>& detail);
    void buildSections(const ITunesAppDetail& detail);
    void renderMomentum();
    void renderStanding();
    QWidget* factsSection(const ITunesAppDetail& detail);
    QWidget* whySection();
    QWidget* titleWordsSection(const ITunesAppDetail& detail);
    QWidget* screenshotsSection(const ITunesAppDetail& detail);
    QWidget* textSection(const QString& title, const QString& text, bool* expanded);
    QWidget* reviewsSection(const ITunesAppDetail& detail);
    QStringList shownScreenshots(bool* iPad) const;
    static QCoro::Task<void> load(QPointer<CompetitorDetailView> page, ScreenContext context,
                                  QString appId, QString competitorId, QString storefront);
    static QCoro::Task<void> runSave(QPointer<CompetitorDetailView> page,
                                     QCoro::Task<void> save);

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    CompetitorEntry m_entry;
    QList<KeywordRow> m_rows;
    QString m_storefront;

    QWidget* m_column;
    QVBoxLayout* m_layout;
    QWidget* m_header = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_momentum = nullptr;
    QVBoxLayout* m_standing = nullptr;
    ReviewBrowser* m_reviews = nullptr;
    std::optional<ITunesAppDetail> m_detail;
    QStringList m_sectionTitles;
    QString m_state;
    QString m_headerName;
    QString m_headerDetail;
    std::optional<QString> m_saveError;
    bool m_allSearches = false;
    bool m_fullNotes = false;
    bool m_fullDescription = false;
    NextTurn m_render;
};

} // namespace vantora
