/*
 * Shows one account app as a clickable row and reports a click with the app's id instead of
 * changing its own state. Whoever owns the list answers the pick signal and calls setPicked,
 * setTracked and setArtwork, each of which touches only its own part of the row. The picked state
 * drives the label colours, the painted background and the accessible selection together.
 */
#include "ui/apppage/AddAppConnectRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/domain/ArtworkView.h"
#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

AddAppConnectRow::AddAppConnectRow(const ASCApp& app, ArtworkSource& artwork, QWidget* parent)
    : QAbstractButton(parent)
    , m_appId(app.id) {
    setCursor(Qt::PointingHandCursor);
    // The list holds the keys and moves the pick with the arrows; a row never takes them.
    setFocusPolicy(Qt::NoFocus);
    setText(app.name);
    setAccessibleName(app.name);
    setAccessibleSelected(*this, false);
    // The click only announces the id; m_picked stays as it was until setPicked is called from
    // outside.
    connect(this, &QAbstractButton::clicked, this, [this] { emit pick(m_appId); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(10);
    m_icon = new ArtworkView(artwork, 32, this);
    row->addWidget(m_icon);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    m_name = new KitLabel(app.name, TextStyle::body, Palette::textPrimary(), this);
    m_name->setPixelFont(13, QFont::Medium);
    m_detail = new KitLabel(detailFor(app), TextStyle::footnote, Palette::textSecondary(), this);
    text->addWidget(m_name);
    text->addWidget(m_detail);
    row->addLayout(text, 1);
    m_added = new KitLabel(QStringLiteral("Added"), TextStyle::footnote, hueSolid(Hue::neutral),
                           this);
    // Hidden explicitly, so showing the row does not bring the mark up with the other children.
    m_added->hide();
    row->addWidget(m_added);
}

QString AddAppConnectRow::detailFor(const ASCApp& app) {
    return app.bundleId + QStringLiteral(" · ") + app.primaryLocale;
}

QString AddAppConnectRow::detailText() const {
    return m_detail->text();
}

// A new row is already unpicked in colours and accessible state, so setPicked(false) on it rightly
// returns at once.
void AddAppConnectRow::setPicked(bool picked) {
    if (m_picked == picked) {
        return;
    }
    m_picked = picked;
    setAccessibleSelected(*this, picked);
    applyColours();
    update();
}

void AddAppConnectRow::setTracked(bool tracked) {
    m_added->setVisible(tracked);
}

bool AddAppConnectRow::tracked() const {
    // isHidden reads the mark's own flag; isVisible would also be false whenever the row or its
    // list is not on screen.
    return !m_added->isHidden();
}

void AddAppConnectRow::setArtwork(const std::optional<QString>& url) {
    // m_artworkSet tells "never set" from "set to no address": without it a first nullopt would
    // equal the empty member and never reach the icon.
    if (m_artworkSet && m_artworkURL == url) {
        return;
    }
    m_artworkSet = true;
    m_artworkURL = url;
    m_icon->setAddress(url);
}

// The unpicked colours repeat those given in the constructor, so the two places must change
// together.
void AddAppConnectRow::applyColours() {
    if (m_picked) {
        m_name->setColour(Palette::onSolid());
        m_detail->setColour(Palette::onSolidSoft());
        m_added->setColour(Palette::onSolidSoft());
    } else {
        m_name->setColour(Palette::textPrimary());
        m_detail->setColour(Palette::textSecondary());
        m_added->setColour(hueSolid(Hue::neutral));
    }
}

// Only the picked background is drawn here; the child labels and the icon paint themselves on top
// of it.
void AddAppConnectRow::paintEvent(QPaintEvent*) {
    if (!m_picked) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, hueSolid(Hue::accent).resolve(palette()));
}

} // namespace vantora
