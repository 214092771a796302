#pragma once

#include <QAbstractButton>
#include <QList>

#include "app/ScreenContext.h"

namespace vantora {

// One row of the watch switcher's list: a mark for the chosen row, an icon, a title and an
// optional trailing text; the whole row answers to clicks.
class WatchSwitcherRow : public QAbstractButton {
    Q_OBJECT

public:
    WatchSwitcherRow(bool selected, QWidget* icon, const QString& title, const QString& trailing,
                     int height, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_height;
};

// The list the watch switcher opens: "All Watched Apps", every watched app in name order, and
// "Watch an App…". Every choice asks the switcher to close it.
class WatchSwitcherList : public QWidget {
    Q_OBJECT

public:
    WatchSwitcherList(ScreenContext context, QWidget* parent = nullptr);

    const QList<WatchSwitcherRow*>& rows() const { return m_rows; }

signals:
    // A row or a command of an app's menu was chosen; the list has done its part.
    void dismissRequested();

private:
    void showAppMenu(WatchSwitcherRow* row, const QString& key, const QPoint& at);

    ScreenContext m_context;
    QList<WatchSwitcherRow*> m_rows;
};

} // namespace vantora
