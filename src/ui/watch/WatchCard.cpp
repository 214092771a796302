#include "ui/watch/WatchCard.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "platform/RefreshLog.h"
#include "tracking/WatchInsight.h"
#include "tracking/WatchStore.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/EmojiGlyph.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchTexts.h"

namespace vantora {

namespace {

constexpr double watchCardRadius = 14;
// How far in from the card's sides the pointer's ring reaches, rounded corners included.
constexpr int watchCardEdgeBand = 8;

// A card's lines are drawn from kept pictures: a scrolled grid repaints a screenful of cards,
// whose lines the cards around share ("Top Grossing", the ratings) or keep until a change.
KitLabel* watchCardLine(TextStyle style, DynamicColor colour) {
    auto* label = new KitLabel(QString(), style, colour);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setKeepsPicture(true);
    return label;
}

// A name or a place too long for the card ends in an ellipsis, the whole text in its tooltip.
ElidedLabel* watchCardTitle(TextStyle style, DynamicColor colour) {
    auto* label = new ElidedLabel(style, std::move(colour));
    label->setKeepsPicture(true);
    return label;
}

} // namespace

WatchCard::WatchCard(WatchStore& watch, ArtworkSource& artwork, WatchedApp app, QWidget* parent)
    : QWidget(parent)
    , m_watch(watch)
    , m_app(std::move(app))
    , m_name(watchCardTitle(TextStyle::body, Palette::textPrimary()))
    , m_flag(new EmojiGlyph)
    , m_place(watchCardTitle(TextStyle::footnote, Palette::textSecondary()))
    , m_spinner(new MiniSpinner(12))
    , m_changeSymbol(new SymbolGlyph(QStringLiteral("clock"), 11, Palette::textTertiary()))
    , m_change(watchCardLine(TextStyle::caption, Palette::textPrimary())) {
    // The pointer's coming and going are heard as enter and leave, not as hover events, for
    // which Qt repaints the whole card.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(QStringLiteral("Opens its page"));
    m_name->setPixelFont(14, QFont::DemiBold);
    m_flag->setFont(m_place->font());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new ArtworkView(artwork, 40);
    icon->setAddress(WatchLinks::artwork(m_app.artworkURL));
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_name);
    auto* place = new QHBoxLayout;
    place->setSpacing(0);
    place->addWidget(m_flag);
    place->addWidget(m_place, 1);
    titles->addLayout(place);
    header->addLayout(titles, 1);
    // The spinner keeps its place while hidden: a check's start and end, which turn every
    // card's spinner at once, then lay nothing out again and cut no name afresh.
    QSizePolicy keepsPlace = m_spinner->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_spinner->setSizePolicy(keepsPlace);
    header->addWidget(m_spinner);
    column->addLayout(header);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    for (int index = 0; index < 3; ++index) {
        auto* figure = new QVBoxLayout;
        figure->setSpacing(1);
        auto* value = new KitLabel(QString(), TextStyle::callout, Palette::textPrimary());
        value->setPixelFont(15, QFont::DemiBold);
        value->setKeepsPicture(true);
        auto* caption = new KitLabel(QString(), TextStyle::footnote, Palette::textSecondary());
        caption->setKeepsPicture(true);
        figure->addWidget(value);
        figure->addWidget(caption);
        figures->addLayout(figure);
        m_values << value;
        m_captions << caption;
    }
    figures->addStretch(1);
    column->addLayout(figures);
    column->addWidget(new Hairline(Qt::Horizontal));

    auto* latest = new QHBoxLayout;
    latest->setSpacing(6);
    latest->addWidget(m_changeSymbol);
    latest->addWidget(m_change, 1);
    column->addLayout(latest);

    // A check of many apps tells each result; only this app's own redraws this card.
    // Every card hears every app's news; the key is made once so that hearing costs a compare.
    connect(&m_watch, &WatchStore::appChanged, this, [this, own = m_app.id()](const QString& key) {
        if (key != own) {
            return;
        }
        // A check's results reach dozens of cards below the fold in a few turns: a shown page
        // redraws those in sight now and the others once they come into sight or it is quiet.
        if (isVisible() && !inSight()) {
            if (!m_behind) {
                m_behind = true;
                emit fellBehind();
            }
            return;
        }
        refresh();
    });
    refresh();
}

void WatchCard::catchUp() {
    if (m_behind) {
        refresh();
    }
}

bool WatchCard::inSight(const QWidget* shownWidget, int reach) {
    QRect shown = shownWidget->rect();
    for (const QWidget* widget = shownWidget; !widget->isWindow() && widget->parentWidget();
         widget = widget->parentWidget()) {
        shown = shown.translated(widget->pos()) &
                widget->parentWidget()->rect().adjusted(-reach, -reach, reach, reach);
        if (shown.isEmpty()) {
            return false;
        }
    }
    return !shown.isEmpty();
}

void WatchCard::refresh() {
    m_behind = false;
    std::optional<WatchedApp> entry = m_watch.watchedApp(m_app.id());
    const QList<WatchSnapshot> history = m_watch.history(m_app.id());
    const QDate today = QDate::currentDate();
    m_spinner->setVisible(m_watch.running().contains(m_app.id()));
    // A check's start and end only turn the spinner: the texts come from the entry, the history
    // and the day, and are worked out again only when one of them is new, so the check's end,
    // which tells every app at once, costs each card a compare.
    if (m_drawn && history.isSharedWith(m_drawnHistory) && today == m_drawnDay &&
        (!entry || *entry == m_app)) {
        return;
    }
    logRefresh(*this, m_app.id());
    if (entry) {
        m_app = std::move(*entry);
    }
    m_drawn = true;
    m_drawnHistory = history;
    m_drawnDay = today;
    const std::optional<WatchSnapshot> latest =
        history.isEmpty() ? std::nullopt : std::optional(history.last());
    m_name->setFullText(m_app.name);
    const QString place = WatchTexts::placeLine(m_app.storefront, m_app.seller);
    const QString flag = flagEmoji(m_app.storefront);
    m_flag->setText(flag);
    m_place->setFullText(place.mid(flag.size()));

    m_values[0]->setText(WatchTexts::ratingValue(latest));
    m_captions[0]->setText(WatchTexts::ratingCaption(latest));
    m_values[1]->setText(
        WatchTexts::weeklyRate(WatchSnapshot::ratingsPerWeek(history, 30)).value_or(QStringLiteral("–")));
    m_captions[1]->setText(QStringLiteral("new ratings a week"));
    m_values[2]->setText(WatchTexts::grossingValue(latest));
    m_captions[2]->setText(QStringLiteral("Top Grossing"));

    const std::optional<WatchInsight> change =
        WatchTexts::latestChange(WatchInsight::derive(history));
    m_changeSymbol->setName(
        WatchTexts::insightSymbol(change ? std::optional(change->kind) : std::nullopt));
    m_change->setText(WatchTexts::latestChangeText(change, today));
    m_change->setColour(change ? Palette::textPrimary() : Palette::textSecondary());
    setAccessibleName(texts().join(QStringLiteral(", ")));
}

QStringList WatchCard::texts() const {
    QStringList all{m_name->fullText(), m_flag->text() + m_place->fullText()};
    for (int index = 0; index < m_values.size(); ++index) {
        all << m_values[index]->text() << m_captions[index]->text();
    }
    all << m_change->text();
    return all;
}

bool WatchCard::spinning() const {
    return !m_spinner->isHidden();
}

void WatchCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool dark = isDarkPalette(palette());
    paintCard(painter, shape, watchCardRadius, dark, false);
    // The pointer only tints the edge; the keys need a ring that stands out from the card.
    if (hasFocus()) {
        strokeRoundedInside(painter, shape, watchCardRadius,
                            Palette::focusIndicator().resolve(dark), 2);
    } else if (m_hovering) {
        strokeRoundedInside(painter, shape, watchCardRadius,
                            Palette::accentSelection().resolve(dark), 1);
    }
}

void WatchCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_hovering = true;
    updateEdge();
}

void WatchCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hovering = false;
    updateEdge();
}

void WatchCard::updateEdge() {
    // A wheel brings card after card under a still pointer: repainting each whole card redrew
    // every line in it, and the page behind, for a tint of its edge.
    const QRect whole = rect();
    update(QRegion(whole).subtracted(whole.adjusted(watchCardEdgeBand, watchCardEdgeBand,
                                                    -watchCardEdgeBand, -watchCardEdgeBand)));
}

void WatchCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit pressed();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void WatchCard::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A new order or width can move a card that fell behind into sight.
    if (m_behind && inSight()) {
        refresh();
    }
}

void WatchCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit pressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vantora
