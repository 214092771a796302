#pragma once

#include <optional>

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include "app/ScreenContext.h"

class QWidget;

namespace vantora {

// Keeps one sheet over a window in step with something the publish center holds: the sheet
// opens when a new one is set, is replaced when another is, and closes when it is cleared, so
// every window shows the same sheet and closing it in one closes it in all.
class CenterSheetPresenter : public QObject {
    Q_OBJECT

public:
    CenterSheetPresenter(ScreenContext context, QWidget* window);
    ~CenterSheetPresenter() override;

    QDialog* sheet() const { return m_sheet; }

protected:
    // The identity of what the center holds now; none while it holds nothing.
    virtual std::optional<QUuid> currentId() const = 0;
    // The sheet for what the center holds now, parented to the window.
    virtual QDialog* makeSheet(QWidget* window) = 0;
    // Runs when something new is set, before its sheet opens.
    virtual void arrived() = 0;
    // The App Store id of the app the shown sheet is about.
    virtual QString currentAppId() const = 0;
    // Shows what is already set when the window comes up, without moving the window; derived
    // classes call it at the end of their constructor.
    void start();

    ScreenContext m_context;
    QPointer<QWidget> m_window;

private:
    void centerChanged();
    // An app that stops being tracked while its sheet is open turns the sheet into the notice.
    void appsChanged();
    void openSheet();
    void closeSheet();

    std::optional<QUuid> m_shown;
    QPointer<QDialog> m_sheet;
    bool m_sheetHasApp = false;
};

} // namespace vantora
