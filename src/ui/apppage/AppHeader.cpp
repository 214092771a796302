#include "ui/apppage/AppHeader.h"

#include <cmath>

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "ui/apppage/AppPageRules.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/apppage/StatusDot.h"
#include "ui/apppage/ToolbarAction.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SurfacePainting.h"

namespace vantora {

namespace {

KitLabel* appHeaderLineLabel(const QString& text, DynamicColor colour, QWidget* parent) {
    auto* label = new KitLabel(text, TextStyle::caption, colour, parent);
    label->setPixelFont(12, QFont::Normal);
    return label;
}

// Adds a line to the text column followed by the room it keeps clear for the action group.
QSpacerItem* appHeaderLineWithRoom(QVBoxLayout& column, QWidget* line) {
    auto* room = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(line, 1);
    row->addItem(room);
    column.addLayout(row);
    return room;
}

// The artwork's shadow, a pixel below it and as soft as a card's contact shadow: as deep as the
// header's shadow colour under an image, and under the placeholder only as deep as its grey.
ShadowLayer artworkShadow(bool placeholder) {
    const double opacity = Palette::headerShadow().light().alphaF();
    return {placeholder ? opacity * ArtworkView::placeholderOpacity : opacity, 1, QPointF(0, 1)};
}

// What the artwork's shadow may cover beyond the artwork itself, in whole pixels.
QRect artworkShadowBounds(const QRect& artwork) {
    const ShadowLayer layer = artworkShadow(false);
    const int reach = int(std::ceil(2 * layer.blur)) + 1;
    return artwork.adjusted(-reach, -reach, reach, reach + int(std::ceil(layer.offset.y())));
}

} // namespace

AppHeader::AppHeader(ArtworkSource& artwork, QWidget* parent)
    : QWidget(parent)
    , m_artworkSource(artwork) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    outer->addWidget(new Hairline(Qt::Horizontal, this));


    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    // The title and subtitle end 12 before the action group that lies over their row; the
    // storefront line below them may run under it.
    m_title = new ElidedLabel(TextStyle::title, Palette::textPrimary(), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_titleRoom = appHeaderLineWithRoom(*text, m_title);
    m_subtitle = new ElidedLabel(TextStyle::body, Palette::textSecondary(), this);
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    m_subtitleRoom = appHeaderLineWithRoom(*text, m_subtitle);
    m_storefrontLine = new QWidget(this);
    m_storefrontLine->setObjectName(QStringLiteral("storefrontLine"));
    auto* line = new QHBoxLayout(m_storefrontLine);
    line->setContentsMargins(0, 4, 0, 0);
    line->setSpacing(6);
    m_platform = appHeaderLineLabel(QStringLiteral("iOS App"), Palette::textSecondary(),
                                    m_storefrontLine);
    line->addWidget(m_platform);
    line->addWidget(appHeaderLineLabel(QStringLiteral("·"), Palette::textTertiary(),
                                       m_storefrontLine));
    m_flag = appHeaderLineLabel(QString(), Palette::textSecondary(), m_storefrontLine);
    line->addWidget(m_flag);
    m_storefrontName = appHeaderLineLabel(QString(), Palette::textSecondary(), m_storefrontLine);
    line->addWidget(m_storefrontName);
    line->addWidget(appHeaderLineLabel(QStringLiteral("·"), Palette::textTertiary(),
                                       m_storefrontLine));
    auto* mark = new QWidget(m_storefrontLine);
    auto* markRow = new QHBoxLayout(mark);
    markRow->setContentsMargins(0, 0, 0, 0);
    markRow->setSpacing(5);
    m_dot = new StatusDot(Palette::success(), Palette::textTertiary(), mark);
    markRow->addWidget(m_dot);
    m_connection = appHeaderLineLabel(QString(), Palette::textSecondary(), mark);
    m_connection->setObjectName(QStringLiteral("connection"));
    markRow->addWidget(m_connection);
    line->addWidget(mark);
    line->addStretch(1);
    text->addWidget(m_storefrontLine);
    row->addLayout(text, 1);

    // Outside the layout: the group lies over the identity row, at its trailing end.
    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_appStore = toolbarActionButton(QStringLiteral("App Store"), QStringLiteral("globe"), false,
                                     m_actions);
    m_appStore->setToolTip(QStringLiteral("Open the App Store page"));
    m_connect = toolbarActionButton(QStringLiteral("App Store Connect"),
                                    QStringLiteral("arrow.up.forward.square"), false, m_actions);
    m_connect->setToolTip(QStringLiteral("Open in App Store Connect"));
    m_info = toolbarActionButton(QStringLiteral("Get Info"), QStringLiteral("info.circle"), false,
                                 m_actions);
    m_connect->setObjectName(QStringLiteral("appStoreConnectButton"));
    m_info->setObjectName(QStringLiteral("infoButton"));
    m_info->setToolTip(QStringLiteral("Get Info (") +
                       AppPageRules::shortcutText(QKeySequence(Qt::CTRL | Qt::Key_I)) +
                       QStringLiteral(")"));
    actions->addWidget(m_appStore);
    actions->addWidget(m_connect);
    actions->addWidget(m_info);

    connect(m_appStore, &QAbstractButton::clicked, this, &AppHeader::appStoreRequested);
    connect(m_connect, &QAbstractButton::clicked, this, &AppHeader::appStoreConnectRequested);
    connect(m_info, &QAbstractButton::clicked, this, &AppHeader::getInfoRequested);
    apply();
}

QString AppHeader::connectionTextFor(bool connected, bool compact) {
    if (!connected) {
        return QStringLiteral("Added by link");
    }
    return compact ? QStringLiteral("Connected") : QStringLiteral("Connected to App Store Connect");
}

void AppHeader::setContent(Content content) {
    m_content = std::move(content);
    apply();
}

void AppHeader::apply() {
    const bool compact = m_content.compact;
    QHBoxLayout* row = identityRow();
    row->setSpacing(compact ? 12 : 16);
    row->setContentsMargins(compact ? 24 : 32, compact ? 8 : 12, compact ? 24 : 32,
                            compact ? 14 : 20);
    const int artworkSize = compact ? 40 : 64;
    if (m_artwork == nullptr || m_artworkSize != artworkSize ||
        m_artworkURL != m_content.artworkURL) {
        // The artwork view draws at the size it was made with, so a new form makes a new one.
        delete m_artwork;
        m_artwork = new ArtworkView(m_artworkSource, artworkSize, this);
        // The header paints the artwork's shadow: a graphics effect would have Qt lay out every
        // widget of the window, shown or not, the first time it drew the artwork.
        connect(m_artwork, &ArtworkView::settled, this,
                [this] { update(artworkShadowBounds(m_artwork->geometry())); });
        row->insertWidget(0, m_artwork, 0, Qt::AlignVCenter);
        m_artwork->setAddress(m_content.artworkURL);
        m_artworkSize = artworkSize;
        m_artworkURL = m_content.artworkURL;
    }
    m_title->setPixelFont(compact ? 17 : 22, QFont::Bold);
    m_title->setFullText(compact ? m_content.brandName : m_content.name);
    m_title->setToolTip(PlainText::toolTip(m_content.name));
    m_subtitle->setVisible(m_content.subtitle.has_value());
    m_subtitle->setFullText(m_content.subtitle.value_or(QString()));
    m_storefrontLine->layout()->setContentsMargins(0, compact ? 2 : 4, 0, 0);
    m_flag->setText(flagEmoji(m_content.storefrontCode));
    m_flag->setAccessibleName(m_content.storefrontName);
    PlainText::setLabel(m_storefrontName, m_content.storefrontName);
    m_storefrontName->setVisible(!compact);
    m_dot->setOn(m_content.connected);
    m_connection->setText(connectionTextFor(m_content.connected, compact));

    m_appStore->setVisible(m_content.storeLinks);
    m_connect->setVisible(m_content.connected && m_content.storeLinks);
    setToolbarLabelIconOnly(m_appStore, QStringLiteral("globe"), compact);
    setToolbarLabelIconOnly(m_connect, QStringLiteral("arrow.up.forward.square"), compact);
    setToolbarLabelIconOnly(m_info, QStringLiteral("info.circle"), compact);
    placeActions();
}

QHBoxLayout* AppHeader::identityRow() const {
    return static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
}

void AppHeader::placeActions() {
    m_actions->adjustSize();
    const QSize group = m_actions->sizeHint();
    if (group.width() != m_actionsWidth) {
        m_actionsWidth = group.width();
        for (QSpacerItem* room : {m_titleRoom, m_subtitleRoom}) {
            room->changeSize(m_actionsWidth + 12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        }
        identityRow()->invalidate();
    }
    // Lifting the buttons a little lines them up with the title rather than the whole block.
    const int lift = m_content.compact ? 8 : 6;
    // Read from the header's own size: the row's laid-out rectangle is cleared each time the
    // form changes its margins, until the next layout pass.
    const QWidget* hairline = static_cast<QVBoxLayout*>(layout())->itemAt(1)->widget();
    const QRect identity = QRect(0, 0, width(), height() - hairline->sizeHint().height())
                               .marginsRemoved(identityRow()->contentsMargins());
    m_actions->setGeometry(identity.right() + 1 - group.width(),
                           identity.center().y() + 1 - group.height() / 2 - lift, group.width(),
                           group.height());
    m_actions->raise();
}

void AppHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeActions();
}

int AppHeader::actionsWidth() const {
    return m_actionsWidth;
}

void AppHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surface().resolve(palette()));
    if (m_artwork != nullptr && !m_artwork->isHidden()) {
        painter.setRenderHint(QPainter::Antialiasing);
        paintShadow(painter, QRectF(m_artwork->pos(), QSizeF(m_artworkSize, m_artworkSize)),
                    ArtworkView::cornerRadius(m_artworkSize),
                    artworkShadow(m_artwork->image().isNull()));
    }
}

} // namespace vantora
