#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include "app/WindowModel.h"
#include "appstore/AppStoreRecords.h"

class QVBoxLayout;

namespace vantora {

class AnalysisSession;
class ArtworkSource;
class KitLabel;
class LinkButton;

// The popover of the apps the App Store shows first for one search in one storefront, in the
// store's order, ten at a time, the user's own app marked, each with its store links.
class SearchGlanceView : public QWidget {
    Q_OBJECT

public:
    SearchGlanceView(AnalysisSession& session, ArtworkSource* artwork, QString search,
                     QString storefront, QString ownAppId, QWidget* parent = nullptr);

    // The window the rows' watch controls open a watched app's page in; without one they
    // still start and stop watching.
    void setWindow(WindowModel* window) { m_window = window; }

    // Fetches once; the session answers from today's kept results without asking the store.
    void start();
    const std::optional<QList<ITunesApp>>& apps() const { return m_apps; }
    const std::optional<QString>& failure() const { return m_failure; }
    int shown() const { return m_shown; }
    void showMore();
    QString subtitleText() const;
    const QString& search() const { return m_search; }
    // The items of an app's menu, in order: "Copy Link", "Open in App Store", "Open in Sensor
    // Tower", each only when its address can be made.
    QStringList menuTitles(const ITunesApp& app) const;

signals:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void makeList();
    QWidget* makeRow(const ITunesApp& app, int position);
    void showMenu(const ITunesApp& app, QWidget* anchor);
    // Touches the view only when it is still there after the reply.
    static QCoro::Task<void> fetch(QPointer<SearchGlanceView> view, AnalysisSession* session,
                                   QString search, QString storefront);

    AnalysisSession& m_session;
    ArtworkSource* m_artwork;
    QPointer<WindowModel> m_window;
    QString m_search;
    QString m_storefront;
    QString m_ownAppId;
    std::optional<QList<ITunesApp>> m_apps;
    std::optional<QString> m_failure;
    int m_shown = 10;
    bool m_started = false;
    KitLabel* m_subtitle;
    QVBoxLayout* m_body;
    QWidget* m_bodyContent = nullptr;
    // The shown rows and the button under them, while the list is on screen.
    QVBoxLayout* m_rows = nullptr;
    int m_rowCount = 0;
    LinkButton* m_loadMore = nullptr;
};

} // namespace vantora
