#include "ui/kit/InspectorSection.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/HeadingLabel.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

namespace {

// The title on one line while it fits; a long one (a storefront's name in it, say) wraps rather
// than widening the inspector. A wrapping label alone would ask for half its width and wrap
// even short titles.
class InspectorSectionHeading : public HeadingLabel {
public:
    InspectorSectionHeading(const QString& title, QWidget* parent)
        : HeadingLabel(title, TextStyle::subheadline, parent) {
        setWordWrap(true);
    }

    // Measured by the wrapping text layout the label draws with: a plain advance comes out a
    // pixel or two short of it for some titles, and the title then breaks in a row with room.
    QSize sizeHint() const override {
        const QMargins margins = contentsMargins();
        const QRect line = QFontMetrics(font()).boundingRect(
            QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::TextWordWrap, text());
        const int width = line.width() + margins.left() + margins.right() + 1;
        return {width, heightForWidth(width)};
    }
};

} // namespace

InspectorSection::InspectorSection(const QString& title, std::optional<QString> info,
                                   QWidget* trailing, QWidget* content, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* heading = new InspectorSectionHeading(title, this);
    header->addWidget(heading);
    if (info) {
        header->addWidget(new InfoButton(*info, title, this));
    }
    header->addSpacing(8);
    header->addStretch(1);
    if (trailing != nullptr) {
        header->addWidget(trailing);
    }
    column->addLayout(header);
    if (content != nullptr) {
        column->addWidget(content);
    }
}

void InspectorSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double line = hairlineThickness(painter.device()->devicePixelRatioF());
    painter.fillRect(QRectF(0, 0, width(), line), Palette::separator().resolve(palette()));
}

} // namespace vantora
