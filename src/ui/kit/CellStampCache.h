#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCache>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;
class QStyleOptionViewItem;
class QWidget;

namespace vantora {

class TableShimmer;

// The pictures of cell views already stamped (see stampCell), by what they show. A table
// repainted as it scrolls draws the same cells again and again; building, laying out and
// rendering a widget for each costs many times more than drawing its picture.
class CellStampCache {
public:
    // Makes the view a cell shows; called only when its picture is not kept.
    using Make = std::function<std::unique_ptr<QWidget>()>;

    // Keeps pictures of about this many bytes in all, the least lately drawn going first.
    explicit CellStampCache(qsizetype bytes = 24 * 1024 * 1024);

    // Draws the view into the cell as stampCell does. The key names everything the view's look
    // depends on apart from the cell's size, its colours and the pixel ratio, which are added
    // here; a picture kept under the whole key is drawn without making the view.
    void stamp(QPainter& painter, const QString& key, const QRect& cell,
               const QStyleOptionViewItem& option, const Make& make);
    // Paints what the cell shows in a picture of the cell's size (the picture's rectangle given,
    // at the painter's pixel ratio, antialiased), kept under the key as stamp() keeps its own,
    // and draws it at the cell.
    using Paint = std::function<void(QPainter&, const QRect&)>;
    void paint(QPainter& painter, const QString& key, const QRect& cell,
               const QStyleOptionViewItem& option, const Paint& paint);
    // Paints loading blocks that shine with the table's shimmer as paint() paints, from a
    // picture kept for each step of the shine (none for still blocks), the step added to the
    // key: a table of loading rows repaints its blocks every frame. `shines` is where the
    // blocks stand, which the shimmer's frames repaint.
    using PaintAtPhase = std::function<void(QPainter&, const QRect&, std::optional<double>)>;
    void paintShining(QPainter& painter, const QString& key, const QRect& cell, const QRect& shines,
                      const QStyleOptionViewItem& option, TableShimmer* shimmer,
                      const PaintAtPhase& paint);
    void clear() { m_pictures.clear(); }

private:
    // The key with the cell's size, its colours and the pixel ratio.
    static QString wholeKey(const QPainter& painter, const QString& key, const QRect& cell,
                            const QStyleOptionViewItem& option);
    void keep(const QString& key, std::unique_ptr<QPixmap> picture);

    QCache<QString, QPixmap> m_pictures;
};

} // namespace vantora
