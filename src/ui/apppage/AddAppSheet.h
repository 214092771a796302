#pragma once

#include <optional>

#include <QDialog>
#include <QPointer>

#include "app/WindowModel.h"
#include "ui/apppage/AddAppRequest.h"

namespace vantora {

class AddAppConnectPath;
class AddAppLinkPath;
class AddAppRequest;
class AppServices;
class GlassSegmented;
class PillButton;

// The sheet through which the user brings an app in: from the App Store Connect account or
// from an App Store link, as their own app or as a competitor to watch. Its state is the
// request's, which outlives it.
class AddAppSheet : public QDialog {
    Q_OBJECT

public:
    struct Initial {
        std::optional<QString> link;
        std::optional<AddAppSource> source;
        bool watch = false;
    };

    AddAppSheet(AppServices& services, WindowModel& window, Initial initial,
                QWidget* parent = nullptr);
    ~AddAppSheet() override;

    AddAppRequest& request() const { return *m_request; }
    QString progressText() const;

    // The main button's title: "Add", or "Watch" / "Open in Watch" for a competitor.
    QString mainTitle() const;

signals:
    // Connect in Settings was pressed; the sheet has stopped blocking its window.
    void openSettingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void pressMain();

    QPointer<AddAppRequest> m_request;
    GlassSegmented* m_pathControl;
    AddAppConnectPath* m_connectPath;
    AddAppLinkPath* m_linkPath;
    QWidget* m_progressHost;
    QString m_progress;
    PillButton* m_cancel;
    PillButton* m_main;
};

} // namespace vantora
