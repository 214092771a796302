/*
 * Builds a fixed-width dialog with the application icon above the program's name and version.
 * Everything is made in the constructor and owned by the dialog. The version text comes from a
 * static method, so it can be had without opening the box.
 */
#include "ui/shell/AboutBox.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/shell/ApplicationIcon.h"

namespace vantora {

namespace {

constexpr int aboutIconSide = 96;
constexpr int aboutWidth = 300;

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Vantora"));
    // The margins of 24 on both sides leave 252 pixels for the contents.
    setFixedWidth(aboutWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(6);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(applicationIcon().pixmap(aboutIconSide, aboutIconSide));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    // Comes on top of the layout's own spacing of 6, so the icon stands 12 pixels from the name,
    // twice the gap between the text lines.
    layout->addSpacing(6);
    for (auto* label : {new KitLabel(QStringLiteral("Vantora"), TextStyle::headline,
                                     Palette::textPrimary(), this),
                        new KitLabel(versionLine(), TextStyle::caption, Palette::textSecondary(),
                                     this)}) {
        label->setAlignment(Qt::AlignHCenter);
        // Lets the version be selected with the mouse and copied.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
}

QString AboutBox::versionLine() {
    return QStringLiteral("Version ") + AppServices::version() + QStringLiteral(" (") +
           AppServices::build() + QLatin1Char(')');
}

} // namespace vantora
