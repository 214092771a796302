#pragma once

#include <QList>
#include <QWidget>

namespace vantora {

class AddAppConnectRow;
class AddAppRequest;
class AppInfoStore;
class ArtworkSource;
class ASCSession;
class PillButton;
class StatusLine;

// The App Store Connect side of the Add App sheet: without a connection a prompt that leads to
// the settings or to the link path; with one, the account's apps to pick with the mouse or the
// arrow keys.
class AddAppConnectPath : public QWidget {
    Q_OBJECT

public:
    AddAppConnectPath(AddAppRequest& request, ASCSession& asc, AppInfoStore& infos,
                      ArtworkSource& artwork, QWidget* parent = nullptr);

    QWidget* prompt() const { return m_prompt; }
    QWidget* list() const { return m_list; }
    QList<AddAppConnectRow*> rows() const { return m_rows; }
    QString loadError() const;

signals:
    void openSettingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildRows();
    void loadAccountApps();
    void requestIcons();

    AddAppRequest& m_request;
    ASCSession& m_asc;
    AppInfoStore& m_infos;
    ArtworkSource& m_artwork;
    QWidget* m_prompt;
    PillButton* m_connect;
    QWidget* m_list;
    QWidget* m_scroll;
    QWidget* m_rowsHost;
    QWidget* m_loading;
    StatusLine* m_loadError = nullptr;
    QWidget* m_importErrorHost;
    QList<AddAppConnectRow*> m_rows;
    QStringList m_shownIds;
    bool m_wasConnected = false;
};

} // namespace vantora
