/*
 * Gives assistive technology a list with one child element per histogram row, although the rows
 * are only drawn and are not widgets. A factory makes the list interface for a histogram; the list
 * registers row elements on demand and keeps their ids, position in that id list being the row
 * index. Row elements copy no row data: they hold a guarded pointer and an index, and read the
 * widget at each query, so text, selection and focus follow its present state. A press goes back
 * through the widget's own row activation.
 */
#include "ui/kit/StarDistributionAccessible.h"

#include <QPointer>

#include "ui/kit/StarDistribution.h"

namespace vantora {
namespace {

// One row of the histogram, which has no widget of its own.
class StarRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    StarRowAccessible(StarDistribution& stars, int index)
        : m_stars(&stars)
        , m_index(index) {}

    // Guards every query that indexes into the rows: false once the widget is gone, which clears
    // the guarded pointer, or when the histogram has no row at this index.
    bool isValid() const override { return m_stars && m_index < m_stars->rows().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_stars && m_stars->window() ? m_stars->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_stars ? QAccessible::queryAccessibleInterface(m_stars.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const StarRow& row = m_stars->rows()[m_index];
        if (kind == QAccessible::Name) {
            return row.spoken;
        }
        if (kind == QAccessible::Description) {
            return row.help;
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // The band is in the widget's coordinates, while accessibility rectangles are in screen
        // coordinates. Only the corner needs mapping.
        const QRect band = m_stars->rowRect(m_index);
        return QRect(m_stars->mapToGlobal(band.topLeft()), band.size());
    }

    QAccessible::Role role() const override {
        return m_stars && m_stars->isFilter() ? QAccessible::Button : QAccessible::StaticText;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_stars->isVisible();
        if (m_stars->isFilter()) {
            state.focusable = true;
            // Keyboard focus belongs to the widget, so a row counts as focused only while the
            // widget has it and its current row is this one.
            state.focused = m_stars->hasFocus() && m_stars->currentRow() == m_index;
            state.selectable = true;
            state.selected = m_stars->rows()[m_index].selected;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The result travels as a void pointer, so the cast must pick the action base explicitly:
        // it is the second base, and a plain `this` could carry a different address.
        if (type == QAccessible::ActionInterface && m_stars && m_stars->isFilter()) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        return m_stars && m_stars->isFilter() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid()) {
            m_stars->activateRow(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<StarDistribution> m_stars;
    int m_index;
};

// Null for other kinds of object leaves them to Qt's remaining factories.
QAccessibleInterface* starDistributionFactory(const QString&, QObject* object) {
    if (auto* stars = qobject_cast<StarDistribution*>(object)) {
        return new StarDistributionAccessible(*stars);
    }
    return nullptr;
}

} // namespace

StarDistributionAccessible::StarDistributionAccessible(StarDistribution& stars)
    : QAccessibleWidget(&stars, QAccessible::List) {}

StarDistributionAccessible::~StarDistributionAccessible() {
    // Row elements report no QObject, so no object's destruction would remove them from Qt's
    // accessibility cache. Deleting by id both unregisters and frees them.
    for (const QAccessible::Id id : std::as_const(m_rows)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

void StarDistributionAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&starDistributionFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

StarDistribution& StarDistributionAccessible::stars() const {
    // Holds because the constructor accepts nothing but a StarDistribution.
    return *static_cast<StarDistribution*>(widget());
}

int StarDistributionAccessible::childCount() const {
    return int(stars().rows().size());
}

QAccessibleInterface* StarDistributionAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Appends in order up to the index asked for, so positions keep matching rows: asking first
    // for row 2 registers 0, 1 and 2, and asking for row 1 afterwards registers nothing. Qt's
    // cache owns the elements from then on.
    while (m_rows.size() <= index) {
        m_rows.append(QAccessible::registerAccessibleInterface(
            new StarRowAccessible(stars(), int(m_rows.size()))));
    }
    return QAccessible::accessibleInterface(m_rows[index]);
}

int StarDistributionAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Searches only elements already made by child(); anything else gives -1.
    for (int index = 0; index < m_rows.size(); ++index) {
        if (QAccessible::accessibleInterface(m_rows[index]) == child) {
            return index;
        }
    }
    return -1;
}

QAccessibleInterface* StarDistributionAccessible::childAt(int x, int y) const {
    const std::optional<int> row = stars().rowAt(stars().mapFromGlobal(QPoint(x, y)));
    return row ? child(*row) : nullptr;
}

QAccessibleInterface* StarDistributionAccessible::focusChild() const {
    if (!stars().hasFocus() || !stars().isFilter() || stars().rows().isEmpty()) {
        return nullptr;
    }
    return child(stars().currentRow());
}

} // namespace vantora
