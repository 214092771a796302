#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "ui/domain/NextTurn.h"
#include "app/ScreenContext.h"

namespace vantora {

class TrackedApp;

// The detail column of a main window: the watch page, else the explore page, else the selected
// app's page, else the welcome page. Another app gets a page of its own; the same app keeps its
// page and all it holds.
class DetailHost : public QWidget {
    Q_OBJECT

public:
    enum class Kind { none, watch, explore, app, welcome };

    DetailHost(ScreenContext context, QWidget* parent = nullptr);

    QWidget* page() const { return m_page; }
    Kind kind() const { return m_kind; }

    // Builds the page the model calls for when it differs from the one shown.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ScreenContext m_context;
    NextTurn m_later;
    QPointer<QWidget> m_page;
    Kind m_kind = Kind::none;
    std::weak_ptr<TrackedApp> m_app;
    bool m_hasApps = false;
    // A page being made writes back into the window's model; that change makes no second page.
    bool m_building = false;
};

} // namespace vantora
