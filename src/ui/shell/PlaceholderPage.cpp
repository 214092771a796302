/*
 * Fills the page with one centred label in the secondary text colour; the layout keeps it in the
 * middle as the page is resized.
 */
#include "ui/shell/PlaceholderPage.h"

#include <QVBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title) {
    setObjectName(QStringLiteral("placeholder"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new KitLabel(title, TextStyle::title, Palette::textSecondary(), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace vantora
