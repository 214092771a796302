#include "ui/kit/InspectorSection.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

InspectorSection::InspectorSection(const QString& title, std::optional<QString> info,
                                   QWidget* trailing, QWidget* content, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* heading = new KitLabel(title, TextStyle::subheadline, Palette::textPrimary(), this);
    heading->setAccessibleDescription(QStringLiteral("heading"));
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
