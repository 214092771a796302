#pragma once

#include <functional>
#include <optional>

#include <QWidget>

namespace vantora {

class ArtworkSource;
class ArtworkView;
class ElidedLabel;
class KitLabel;
class PillButton;
class StatusDot;

// The band across the top of an app's page: artwork, name, subtitle, the storefront line and
// the App Store, App Store Connect and Get Info actions. It shows what it is given and calls
// back for every action.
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
        std::function<void()> openAppStore;
        std::function<void()> openAppStoreConnect;
        std::function<void()> getInfo;
    };

    explicit AppHeader(ArtworkSource& artwork, QWidget* parent = nullptr);

    void setContent(Content content);
    const Content& content() const { return m_content; }

    QString titleText() const;
    QString subtitleText() const;
    bool showsSubtitle() const;
    QString connectionText() const;
    QString storefrontText() const;
    PillButton* appStoreButton() const { return m_appStore; }
    PillButton* connectButton() const { return m_connect; }
    PillButton* infoButton() const { return m_info; }

    static QString connectionTextFor(bool connected, bool compact);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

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
    PillButton* m_appStore;
    PillButton* m_connect;
    PillButton* m_info;
};

} // namespace vantora
