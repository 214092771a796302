#include "ui/kit/CurrentRowOutline.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

namespace {

constexpr int currentRowOutlineWidth = 2;
constexpr double currentRowOutlineRadius = 5;

} // namespace

CurrentRowOutline::CurrentRowOutline(QTableView& table)
    : QWidget(table.viewport())
    , m_host(&table) {
    setObjectName(QStringLiteral("currentRowOutline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    table.installEventFilter(this);
    table.viewport()->installEventFilter(this);
    // A child of the viewport, over the outlined row only and hidden without one: the rows
    // never paint over it, and it scrolls with them. Over the whole viewport, or beside it, it
    // would make every scroll repaint every row rather than move the pixels already drawn.
    hide();
    follow();
}

QTableView* CurrentRowOutline::table() const {
    return qobject_cast<QTableView*>(m_host.data());
}

QRect CurrentRowOutline::outlineRect() const {
    QTableView* table = this->table();
    if (table == nullptr || !table->hasFocus() || table->model() == nullptr) {
        return {};
    }
    const QModelIndex current = table->currentIndex();
    if (!current.isValid()) {
        return {};
    }
    const int top = table->rowViewportPosition(current.row());
    const int height = table->rowHeight(current.row());
    if (top < 0 && top + height <= 0) {
        return {};
    }
    const QRect row(0, top, table->viewport()->width(), height);
    return row.intersects(table->viewport()->rect()) ? row : QRect();
}

bool CurrentRowOutline::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        follow();
        break;
    case QEvent::Paint:
        // The viewport repaints after every change of its rows, current row and scrolling: the
        // outline moves with it (and only then, so its own redraw starts nothing further).
        if (table() != nullptr && watched == table()->viewport()) {
            follow();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CurrentRowOutline::follow() {
    QTableView* table = this->table();
    if (table == nullptr) {
        return;
    }
    const QRect now = outlineRect();
    m_shown = now;
    if (now.isEmpty()) {
        if (!isHidden()) {
            hide();
        }
        return;
    }
    if (geometry() != now) {
        setGeometry(now);
    }
    if (isHidden()) {
        show();
        raise();
    }
}

void CurrentRowOutline::paintEvent(QPaintEvent*) {
    if (m_shown.isEmpty()) {
        return;
    }
    QPainter painter(this);
    strokeRoundedInside(painter, QRectF(rect()), currentRowOutlineRadius,
                        Palette::focusIndicator().resolve(palette()), currentRowOutlineWidth);
}

} // namespace vantora
