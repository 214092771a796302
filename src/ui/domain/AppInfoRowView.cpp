/*
 * Lays out one app row from a content value at construction. Both constructors end in build and
 * differ in the icon widget they hand it: a painted placeholder, or an ArtworkView that loads the
 * content's address. Optional parts of the content get a widget only when present, so m_storeLink
 * stays null for an app without a store address. The link's icon has its colour fixed when it is
 * made, so a palette change makes it again.
 */
#include "ui/domain/AppInfoRowView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/domain/ArtworkView.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FittingLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/domain/ChipLooks.h"

namespace vantora {
namespace {

constexpr int artworkSize = 40;

// The app's icon place: a rounded placeholder of the icon's corner shape until artwork loads.
class ArtworkPlaceholder : public QWidget {
public:
    explicit ArtworkPlaceholder(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(artworkSize, artworkSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The radius is a share of the side: 0.224 * 40 = 8.96.
        const double radius = 0.224 * artworkSize;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Palette::placeholder().resolve(palette()));
    }
};

} // namespace

AppInfoRowView::AppInfoRowView(const AppInfoRowContent& content, QWidget* parent)
    : QWidget(parent) {
    build(content, new ArtworkPlaceholder(this));
}

AppInfoRowView::AppInfoRowView(const AppInfoRowContent& content, ArtworkSource& artwork,
                               QWidget* parent)
    : QWidget(parent) {
    auto* icon = new ArtworkView(artwork, artworkSize, this);
    // Loading may start before the icon is in the layout: the view's size is fixed, so artwork
    // that arrives later moves nothing in the row.
    icon->setAddress(content.artworkURL);
    build(content, icon);
}

// Call it once per row, from a constructor: it installs the widget's layout, and Qt does not
// accept a second one while the first is there.
void AppInfoRowView::build(const AppInfoRowContent& content, QWidget* icon) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    if (content.position) {
        auto* place = new KitLabel(QString::number(*content.position), TextStyle::footnote,
                                   hueSolid(Hue::neutral), this);
        // The fixed width keeps the icons of different rows in one column, whether the place has
        // one digit or two.
        place->setFixedWidth(14);
        place->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(place);
    }
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The texts give way with an ellipsis, so a long name or detail never widens the column
    // the row stands in.
    auto* name = new FittingLabel(content.name, TextStyle::body, Palette::textPrimary(), 1.0, this);
    name->setPixelFont(13, QFont::Medium);
    texts->addWidget(name);
    auto* detailRow = new QHBoxLayout;
    detailRow->setSpacing(6);
    detailRow->addWidget(
        new FittingLabel(content.detail, TextStyle::footnote, hueColor(Hue::neutral), 1.0, this));
    if (content.badge) {
        detailRow->addWidget(new Chip(ChipLooks::kindBadge(*content.badge), this));
    }
    detailRow->addStretch(1);
    texts->addLayout(detailRow);
    if (content.note) {
        texts->addWidget(
            new FittingLabel(*content.note, TextStyle::footnote, hueColor(Hue::neutral), 1.0, this));
    }
    // The stretch factor gives the texts the width that the place, icon and link leave over, which
    // puts the link at the right edge.
    row->addLayout(texts, 1);
    if (content.storeURL) {
        m_storeLink = new QToolButton(this);
        m_storeLink->setAutoRaise(true);
        // m_storeLink has to be set by now, since tintStoreLink does nothing while it is null.
        tintStoreLink();
        m_storeLink->setToolTip(QStringLiteral("Open in the App Store"));
        // The button shows only a symbol, so the app's name in its accessible name tells the links
        // of several rows apart.
        m_storeLink->setAccessibleName(storeLinkAccessibleName(content.name));
        // The lambda keeps its own copy of the address, because content is a reference that may
        // not outlive the constructor.
        connect(m_storeLink, &QToolButton::clicked, this,
                [url = *content.storeURL] { LinkOpener::open(url); });
        row->addWidget(m_storeLink);
    }
    setAccessibleName(content.name);
}

void AppInfoRowView::tintStoreLink() {
    // Palette changes also reach rows that have no link.
    if (m_storeLink != nullptr) {
        m_storeLink->setIcon(SymbolProvider::icon(QStringLiteral("arrow.up.forward.square"),
                                                  hueSolid(Hue::neutral).resolve(palette())));
    }
}

void AppInfoRowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        tintStoreLink();
    }
}

QString AppInfoRowView::storeLinkAccessibleName(const QString& name) {
    return QStringLiteral("Open ") + name + QStringLiteral(" in the App Store");
}

} // namespace vantora
