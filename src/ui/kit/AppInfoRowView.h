#pragma once

#include <QWidget>

#include "appstore/AppInfoRow.h"

class QToolButton;

namespace vantora {

// One row of a list of apps: optional place, artwork, name with detail line, kind badge and
// note, and a button that opens the app's App Store page.
class AppInfoRowView : public QWidget {
    Q_OBJECT

public:
    explicit AppInfoRowView(const AppInfoRowContent& content, QWidget* parent = nullptr);

    // "Open <name> in the App Store".
    static QString storeLinkAccessibleName(const QString& name);
    QToolButton* storeLink() const { return m_storeLink; }

private:
    QToolButton* m_storeLink = nullptr;
};

} // namespace vantora
