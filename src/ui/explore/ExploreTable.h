#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QWidget>

#include "appstore/AppInfo.h"
#include "ui/explore/ExploreLine.h"
#include "ui/explore/ExploreTableModel.h"
#include "ui/kit/TopAppsStack.h"
#include "app/ScreenContext.h"


namespace vantora {

class ContentSlot;
class Exploration;
class TickPop;

// The table of an exploration's searches with the kept searches bar under it. It keeps
// searches in the exploration and mirrors its selection to the window by search text.
class ExploreTable : public QWidget {
    Q_OBJECT

public:
    struct State {
        ExploreTableModel::State table;
        QStringList keptSearches;
        // "Add to Foo's Rankings", when searches can be followed on an app; none for no offer.
        std::optional<QString> followTitle;
        QList<ExploreLine::Sort> sort;
        // What stands over the table when it has no rows; none for nothing.
        struct Empty {
            QString title;
            QString message;
            QString symbol;
            bool operator==(const Empty&) const = default;
        };
        std::optional<Empty> empty;
    };

    ExploreTable(ScreenContext context, std::shared_ptr<Exploration> exploration,
                 QWidget* parent = nullptr);
    ~ExploreTable() override;

    void setState(State state);

    // The first five apps of the search's top results, named and drawn as the info store knows
    // them, else by the results' own names.
    static QList<TopAppsStack::App> topApps(const ExploreLine& line,
                                            const QHash<QString, AppInfo>& infos);

    // Every column's width when the table is `available` pixels wide: the search text takes
    // what the others leave, the compared app and "Found in" give up their spare room first,
    // and below the narrowest widths the table scrolls sideways.
    static QList<int> columnWidths(const QList<ExploreTableModel::Column>& columns, int available);
    // The narrowest the table can be without scrolling sideways, frame and vertical scroll bar
    // included; with the rank columns when the exploration compares ranks.
    static int narrowest(bool ranked);

    // The rows a menu opened at a row acts on: the selection when the row is in it, else the row.
    QStringList rowsFor(int row) const;
    QMenu* buildMenu(const QStringList& texts);
    // Keeps every text when one of them is not kept, else stops keeping them all.
    void toggleKept(const QStringList& texts);
    void setKept(const QStringList& texts, bool keep);
    void copySelected() const;
    void sortBy(ExploreLine::Key key);
    // The view over the empty table, none while rows show.
    QWidget* emptyState() const { return m_empty; }
    // The pop each keep box runs as its row is kept or let go.
    TickPop* tickPop() const { return m_tickPop; }

signals:
    void sortChanged(const QList<ExploreLine::Sort>& sort);
    // The user asked to follow these searches on the app the follow title names.
    void followRequested(const QSet<QString>& searches);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The selected texts in table order.
    QStringList selectedInOrder() const;
    void pushSelectionToWindow();
    void pullSelectionFromWindow();
    // Gives the columns the viewport's width, so the table never scrolls sideways while the
    // narrowest columns fit.
    void fitColumns();

    ScreenContext m_context;
    std::shared_ptr<Exploration> m_exploration;
    QTableView* m_view;
    ExploreTableModel* m_model;
    ContentSlot* m_bar;
    QPointer<QWidget> m_empty;
    std::optional<State::Empty> m_emptyShown;
    TickPop* m_tickPop;
    State m_state;
    bool m_syncing = false;
};

} // namespace vantora
