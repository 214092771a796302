#pragma once

#include <QWidget>

#include "appstore/AppInfoRow.h"

class QToolButton;

namespace vantora {

class ArtworkSource;

// One row of a list of apps: optional place, artwork, name with detail line, kind badge and
// note, and a button that opens the app's App Store page.
class AppInfoRowView : public QWidget {
    Q_OBJECT

public:
    // With a grey square where the artwork would be.
    explicit AppInfoRowView(const AppInfoRowContent& content, QWidget* parent = nullptr);
    // With the app's artwork from the content's address, loaded through the source.
    AppInfoRowView(const AppInfoRowContent& content, ArtworkSource& artwork,
                   QWidget* parent = nullptr);

    // "Open <name> in the App Store".
    static QString storeLinkAccessibleName(const QString& name);
    QToolButton* storeLink() const { return m_storeLink; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void build(const AppInfoRowContent& content, QWidget* icon);
    // The link's symbol in the light or dark grey of the palette shown.
    void tintStoreLink();

    QToolButton* m_storeLink = nullptr;
};

} // namespace vantora
