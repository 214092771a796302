/*
 * Builds the page shown while no app is selected, as one centred scrolling column put together
 * once in the constructor. Whether apps exist is fixed at that moment: without any, the page adds
 * two cards and a drop zone for links and makes Add App the prominent button; with some, it keeps
 * only the button and the link to exploring. The page holds no state of its own that changes
 * later: each click or drop is passed straight to the window model, which opens what was asked
 * for.
 */
#include "ui/account/WelcomePage.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QVBoxLayout>

#include "app/WindowModel.h"
#include "ui/account/ClickThrough.h"
#include "ui/account/LinkDropZone.h"
#include "ui/kit/Chip.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Hue.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ScrollingColumn.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {

namespace {

// One way to add an app, as a card that opens Add App on that way.
class WelcomePathCard : public QAbstractButton {
public:
    // The whole card acts as one button, so the title becomes its accessible name and the child
    // widgets only supply the look. The chip appears on a recommended card alone, pushed to the
    // right edge by the stretch after the icon.
    WelcomePathCard(const QString& symbol, const QString& title, const QString& detail,
                    bool recommended, QWidget* parent)
        : QAbstractButton(parent) {
        setAccessibleName(title);
        setAccessibleDescription(QStringLiteral("Opens Add App"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(150);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 18, 18, 18);
        layout->setSpacing(10);
        auto* top = new QHBoxLayout();
        top->addWidget(new StepIcon(symbol, 36, 16, 9, this));
        top->addStretch();
        if (recommended) {
            auto* chip = new Chip(ChipLook::badge(QStringLiteral("Recommended"),
                                                  hueColor(Hue::accent), hueWash(Hue::accent)),
                                  this);
            chip->setObjectName(QStringLiteral("recommendedChip"));
            top->addWidget(chip, 0, Qt::AlignVCenter);
        }
        layout->addLayout(top);
        layout->addWidget(new KitLabel(title, TextStyle::subheadline, Palette::textPrimary(), this));
        auto* text = new KitLabel(detail, TextStyle::caption, hueColor(Hue::neutral), this);
        text->setWordWrap(true);
        layout->addWidget(text);
        layout->addStretch();
        // Comes last, once the icon, chip and labels exist, because they lie over the card that
        // has to get the click.
        passClicksToCard(this);
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        m_hovering = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        m_hovering = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = KitPaint::isDark(this);
        // Hovering lifts the card by 1 px without resizing it: at a height of 150 the box runs
        // from 1 to 149 at rest and from 0 to 148 under the pointer, 148 tall both times. The 1 px
        // left free on the other sides keeps the outline inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, m_hovering ? 0 : 1, -1, m_hovering ? -2 : -1);
        painter.setPen(QPen(Palette::separator().resolve(dark), 1));
        painter.setBrush(Palette::surface().resolve(dark));
        painter.drawRoundedRect(box, 14, 14);
        // The focus ring follows the same box, lifted or not, and has no brush so that it adds an
        // outline without filling the surface again.
        if (hasFocus()) {
            painter.setPen(QPen(Palette::focusIndicator().resolve(dark), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 14, 14);
        }
    }

private:
    bool m_hovering = false;
};

} // namespace

// The button and the explore link start as children of the page; adding them to the column's
// layout further down moves them into the column, so they scroll with the rest.
WelcomePage::WelcomePage(WindowModel& model, bool hasApps, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_title(hasApps ? QStringLiteral("No app selected") : QStringLiteral("Add your first app"))
    , m_addApp(new PillButton(QStringLiteral("Add App…"),
                              hasApps ? PillButton::Kind::secondary : PillButton::Kind::prominent,
                              this))
    , m_explore(new LinkButton(QStringLiteral("Not launched yet? Explore a niche"),
                               hueColor(Hue::accent), this)) {
    setWindowTitle(QStringLiteral("Vantora"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    QVBoxLayout* layout = addScrollingColumn(this);
    // The layout belongs to the scrolled widget, not to the page, so new children take that widget
    // as their parent.
    QWidget* column = layout->parentWidget();
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(0);
    // This stretch and the one at the end share the spare height, which centres the content in a
    // tall window and shrinks to nothing in a short one.
    layout->addStretch();
    auto* logo = new VantoraMark(116, hueSolid(Hue::accent), column);
    // The shadow is set before roomBelow is read for the spacing below.
    logo->castShadow(ShadowLayer{0.12, 18, QPointF(0, 8)});
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    // The shadow's room under the mark is part of the gap to the title.
    layout->addSpacing(20 - logo->roomBelow());
    auto* title = new HeadingLabel(m_title, TextStyle::title, column);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto* description = new KitLabel(
        QStringLiteral("Vantora maps who ranks for every search around your app, scores each "
                       "one, and tracks your rank every day. Add an app from App Store Connect or "
                       "with an App Store link."),
        TextStyle::callout, hueColor(Hue::neutral), column);
    description->setAlignment(Qt::AlignHCenter);
    description->setWordWrap(true);
    // The width here and the one given to heightForWidth must stay equal, or the minimum height is
    // worked out for a different wrapping.
    description->setFixedWidth(520);
    // Centred in its column, the label gets its hint's height, not its wrapped one: every line
    // must show.
    description->setMinimumHeight(description->heightForWidth(520));
    layout->addWidget(description, 0, Qt::AlignHCenter);
    layout->addSpacing(28);

    if (!hasApps) {
        auto* cards = new QWidget(column);
        cards->setMaximumWidth(560);
        cards->setMinimumWidth(520);
        auto* cardRow = new QHBoxLayout(cards);
        cardRow->setContentsMargins(0, 0, 0, 0);
        cardRow->setSpacing(16);
        // The order matters: the object names and the click handlers below pick the cards by
        // index, 0 for App Store Connect and 1 for the link. With apps present the list stays
        // empty.
        m_cards = {
            new WelcomePathCard(QStringLiteral("macwindow"),
                                QStringLiteral("From App Store Connect"),
                                QStringLiteral("Vantora reads each app’s live title, subtitle and "
                                               "keyword field for every language, so there is "
                                               "nothing to type."),
                                true, cards),
            new WelcomePathCard(QStringLiteral("link"), QStringLiteral("From an App Store link"),
                                QStringLiteral("Paste a link and type the short description and "
                                               "subtitle yourself."),
                                false, cards),
        };
        m_cards[0]->setObjectName(QStringLiteral("connectPath"));
        m_cards[1]->setObjectName(QStringLiteral("linkPath"));
        for (QAbstractButton* card : m_cards) {
            // Equal stretch gives both cards the same share of the row, whatever the length of
            // their texts.
            cardRow->addWidget(card, 1);
        }
        connect(m_cards[0], &QAbstractButton::clicked, this,
                [this] { m_model.addApp(AddAppSource::Connect); });
        connect(m_cards[1], &QAbstractButton::clicked, this,
                [this] { m_model.addApp(AddAppSource::Link); });
        layout->addWidget(cards, 0, Qt::AlignHCenter);
        layout->addSpacing(20);
    }

    auto* addRow = new QHBoxLayout();
    addRow->setSpacing(8);
    addRow->addStretch();
    m_addApp->setSymbol(QStringLiteral("plus"));
    addRow->addWidget(m_addApp);
    // Shows the platform's own spelling of its New shortcut next to the button. This is only a
    // label; it binds no key.
    addRow->addWidget(new KitLabel(QKeySequence(QKeySequence::New).toString(
                                       QKeySequence::NativeText),
                                   TextStyle::caption, hueColor(Hue::neutral), column));
    addRow->addStretch();
    layout->addLayout(addRow);
    // Unlike the cards, the button names no source, so the model is told that none was chosen.
    connect(m_addApp, &QAbstractButton::clicked, this, [this] { m_model.addApp(std::nullopt); });

    if (!hasApps) {
        layout->addSpacing(16);
        auto* drop = new LinkDropZone(column);
        connect(drop, &LinkDropZone::linkDropped, this, [this](const QUrl& url) {
            // The link is handed over before Add App is asked for, so it is already waiting when
            // the request is handled. Full encoding keeps spaces and non-ASCII characters
            // percent-encoded in the string.
            m_model.setPendingLink(url.toString(QUrl::FullyEncoded));
            m_model.addApp(AddAppSource::Link);
        });
        drop->setFixedWidth(300);
        layout->addWidget(drop, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(24);
    m_explore->setObjectName(QStringLiteral("explore"));
    // The member is declared as a plain button, but the constructor always creates a LinkButton,
    // so the cast holds as long as that stays true.
    static_cast<LinkButton*>(m_explore)->setLeadingSymbol(QStringLiteral("binoculars"));
    layout->addWidget(m_explore, 0, Qt::AlignHCenter);
    connect(m_explore, &QAbstractButton::clicked, this,
            [this] { m_model.openExploration(std::nullopt); });
    layout->addStretch();
}

} // namespace vantora
