#include "ui/shell/ApplicationIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vantora {

QIcon applicationIcon() {
    // Rendered here rather than left to an icon-engine plug-in, which a system may lack.
    QSvgRenderer drawing(QStringLiteral(":/vantora/icons/vantora.svg"));
    QIcon icon;
    if (!drawing.isValid()) {
        return icon;
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace vantora
