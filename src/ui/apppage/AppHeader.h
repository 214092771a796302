#pragma once

#include <optional>

#include <QWidget>

class QHBoxLayout;
class QSpacerItem;

namespace vantora {

class ArtworkSource;
class ArtworkView;
class ElidedLabel;
class KitLabel;
class PillButton;
class StatusDot;

// The band across the top of an app's page: artwork, name, subtitle, the storefront line and
// the App Store, App Store Connect and Get Info actions. It shows what it is given and tells
// of every action by a signal.
class AppHeader : public QWidget {
    Q_OBJECT

public:
    struct Content {
        std::optional<QString> artworkURL;
        QString name;
        QString brandName;
        std::optional<QString> subtitle;
        QString storefrontCode;
        QString storefrontName;
        bool connected = false;
        bool compact = false;
        // The App Store button, and App Store Connect's while connected, show.
        bool storeLinks = false;
    };

    explicit AppHeader(ArtworkSource& artwork, QWidget* parent = nullptr);

    void setContent(Content content);

    static QString connectionTextFor(bool connected, bool compact);
    // The measured width of the action group, which the title and subtitle keep clear of.
    int actionsWidth() const;

signals:
    void appStoreRequested();
    void appStoreConnectRequested();
    void getInfoRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    QHBoxLayout* identityRow() const;
    // Measures the action group and lays it over the trailing end of the identity row.
    void placeActions();

    Content m_content;
    ArtworkSource& m_artworkSource;
    ArtworkView* m_artwork = nullptr;
    int m_artworkSize = 0;
    std::optional<QString> m_artworkURL;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    KitLabel* m_platform;
    KitLabel* m_flag;
    KitLabel* m_storefrontName;
    StatusDot* m_dot;
    KitLabel* m_connection;
    QWidget* m_storefrontLine;
    QWidget* m_actions;
    QSpacerItem* m_titleRoom;
    QSpacerItem* m_subtitleRoom;
    int m_actionsWidth = -1;
    PillButton* m_appStore;
    PillButton* m_connect;
    PillButton* m_info;
};

} // namespace vantora
