#pragma once

#include <optional>

#include <QAbstractButton>

#include "connect/ASCApp.h"

namespace vantora {

class ArtworkSource;
class ArtworkView;
class KitLabel;

// One app of the App Store Connect account in the Add App list: icon, name, bundle id and
// primary locale, and "Added" when it is tracked already. A click picks it; it reads as a button,
// selected while picked, and leaves the keys to the list around it.
class AddAppConnectRow : public QAbstractButton {
    Q_OBJECT

public:
    AddAppConnectRow(const ASCApp& app, ArtworkSource& artwork, QWidget* parent = nullptr);

    const QString& appId() const { return m_appId; }
    void setPicked(bool picked);
    bool picked() const { return m_picked; }
    void setTracked(bool tracked);
    bool tracked() const;
    void setArtwork(const std::optional<QString>& url);
    QString detailText() const;

    static QString detailFor(const ASCApp& app);

signals:
    void pick(const QString& appId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();

    QString m_appId;
    bool m_picked = false;
    std::optional<QString> m_artworkURL;
    bool m_artworkSet = false;
    ArtworkView* m_icon;
    KitLabel* m_name;
    KitLabel* m_detail;
    KitLabel* m_added;
};

} // namespace vantora
