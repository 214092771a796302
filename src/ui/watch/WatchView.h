#pragma once

#include <optional>

#include <QWidget>

#include "app/ScreenContext.h"

class QAbstractButton;

namespace vantora {

class ContentSlot;

// The Watch section: the overview of every watched app or the page of the one the window
// names, under a bar with "All Watched Apps" and "Watch an App". Each time it comes on screen
// it asks the store to check the apps not yet checked today.
class WatchView : public QWidget {
    Q_OBJECT

public:
    WatchView(ScreenContext context, QWidget* parent = nullptr);

    // The key of the app whose page is shown; none for the overview.
    const std::optional<QString>& shownKey() const { return m_shownKey; }
    QWidget* content() const;
    int checksStarted() const { return m_checksStarted; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ScreenContext m_context;
    ContentSlot* m_content;
    QAbstractButton* m_allApps;
    std::optional<QString> m_shownKey;
    // The app list the overview was built from, so a change elsewhere does not rebuild it.
    QStringList m_overviewKeys;
    bool m_showingOverview = false;
    int m_checksStarted = 0;
};

} // namespace vantora
