#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include "ui/account/AppPicks.h"

class QVBoxLayout;

class QAbstractButton;

namespace vantora {

class ASCSession;
class AnalysisSession;
class ArtworkSource;
class ErrorLine;
class KitLabel;
class TrackedApp;
class WideButton;

// The App Store Connect account's apps to tick; Track reads each ticked one in turn and hands
// the tracked apps on once all are in. Ticks of apps that a reload dropped are kept but do not
// count.
class ChooseAppsStep : public QWidget {
    Q_OBJECT

public:
    ChooseAppsStep(ASCSession& asc, AnalysisSession& analysis, ArtworkSource& artwork,
                   QWidget* parent = nullptr);

    QString errorText() const;
    // Toggles the app with the id, as a click on its row does.
    void toggle(const QString& id);
    void selectAllOrNone();
    // Imports the ticked listed apps one after another.
    QCoro::Task<void> track();

signals:
    // Every ticked app is read in and tracked.
    void appsTracked(const QList<std::shared_ptr<TrackedApp>>& apps);
    void addByLinkRequested();

private:
    // Shows the account's apps with their ticks and icons.
    void rebuildRows();
    void makeRows();
    void refresh();
    void requestIcons();
    QCoro::Task<void> loadOnAppearance();

    ASCSession& m_asc;
    AnalysisSession& m_analysis;
    ArtworkSource& m_artwork;
    AppPicks m_picks;
    std::optional<QString> m_importing;
    std::optional<QString> m_error;
    QWidget* m_listArea;
    QVBoxLayout* m_rows;
    QWidget* m_emptyState = nullptr;
    QWidget* m_scroll = nullptr;
    KitLabel* m_empty;
    QAbstractButton* m_retry;
    QAbstractButton* m_select;
    QAbstractButton* m_byLink;
    KitLabel* m_reading;
    QWidget* m_readingLine = nullptr;
    QWidget* m_loadingSpinner = nullptr;
    ErrorLine* m_errorLine;
    WideButton* m_track;
    QList<QString> m_rowIds;
    QList<QAbstractButton*> m_appRows;
};

} // namespace vantora
