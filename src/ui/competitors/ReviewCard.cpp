/*
 * Paints one review as a clickable card of limited height and opens the full text in a popup
 * beside it. The card has no child labels: heightForWidth() tells the layout how tall it must be,
 * and paintEvent() draws the text by hand. Both call clippedBody() with the same font, inner width
 * and line count, so their fonts and spacing have to change together or text is cut off or leaves
 * a gap. The popup, a ReviewDetail, uses ordinary labels with the body in a scroll area.
 */
#include "ui/competitors/ReviewCard.h"

#include <QPointer>
#include <QPainter>
#include <QRegularExpression>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/competitors/ReviewTexts.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/CopyButton.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {

namespace {

// Ratings of 1 to 3 take the warning hue, 4 and 5 the accent. The card and the popup share this,
// so a review has one colour in both.
DynamicColor reviewCardStarColour(qint64 rating) {
    return rating < 4 ? hueSolid(Hue::warning) : hueSolid(Hue::accent);
}

KitLabel* reviewCardLabel(const QString& text, int pixels, QFont::Weight weight,
                          DynamicColor colour, QWidget* parent) {
    auto* label = new KitLabel(text, TextStyle::body, colour, parent);
    label->setPixelFont(pixels, weight);
    return label;
}

constexpr int kReviewCardPadding = 12;

// Keeps the family of the widget's font and fixes size and weight. Measuring and painting both
// build their fonts here, which keeps the metrics equal.
QFont reviewCardFont(QFont base, int pixels, QFont::Weight weight = QFont::Normal) {
    base.setPixelSize(pixels);
    base.setWeight(weight);
    return base;
}

} // namespace

// The body cut to a number of lines, with an ellipsis when more was left out. The review's own
// line breaks are kept; runs of blanks within a line are one.
QString ReviewCard::clippedBody(const QString& body, const QFont& font, int width, int lines) {
    const QFontMetrics metrics(font);
    QStringList paragraphs;
    // The pair "\r\n" becomes one break first; split as it stands, it would add a blank line. The
    // Unicode line and paragraph separators count as breaks too.
    for (const QString& paragraph : QString(body).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                        .split(QRegularExpression(QStringLiteral("[\n\r\x2028\x2029]")))) {
        paragraphs.append(paragraph.simplified());
    }
    // Blank lines at either end are dropped, as they would use up the few lines there are. Those
    // between paragraphs are kept.
    while (!paragraphs.isEmpty() && paragraphs.first().isEmpty()) {
        paragraphs.removeFirst();
    }
    while (!paragraphs.isEmpty() && paragraphs.last().isEmpty()) {
        paragraphs.removeLast();
    }
    QStringList shown;
    for (qsizetype index = 0; index < paragraphs.size() && shown.size() < lines; ++index) {
        QString rest = paragraphs[index];
        // The body runs at least once, so an empty paragraph still gives one blank line.
        do {
            const bool lastLine = shown.size() == lines - 1;
            const bool moreAfter = index + 1 < paragraphs.size();
            if (lastLine) {
                // The last line shows what fits, and says so when anything is left out.
                const bool fits = metrics.horizontalAdvance(rest) <= width;
                // Three cases: the rest fits and nothing follows, so it is shown as it is; it fits
                // but more paragraphs follow, so " …" is added and shortened again if that makes
                // it too wide; or it does not fit, and elidedText() puts in the ellipsis.
                shown.append(fits && !moreAfter
                                 ? rest
                                 : metrics.elidedText(rest + (fits ? QStringLiteral(" …") : QString()),
                                                      Qt::ElideRight, width));
                return shown.join(u'\n');
            }
            int cut = int(rest.size());
            // Steps back a word at a time until the line fits. If "read more now" is too wide but
            // "read more" is not, the cut moves from 13 to the blank at 9, and "now" goes to the
            // next line. A word too long for the line has no blank to stop at and is shortened by
            // single characters.
            while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width) {
                const qsizetype space = rest.lastIndexOf(u' ', cut - 1);
                cut = space > 0 ? int(space) : cut - 1;
            }
            // At least one character is taken even when none fits, so the rest always shrinks.
            // Otherwise a very narrow card would fill with blank lines up to its limit.
            if (cut <= 0) {
                cut = 1;
            }
            shown.append(rest.left(cut).trimmed());
            rest = rest.mid(cut).trimmed();
        } while (!rest.isEmpty());
    }
    return shown.join(u'\n');
}

ReviewCard::ReviewCard(AppReview review, int lines, QWidget* parent)
    : QAbstractButton(parent)
    , m_review(std::move(review)) {
    setToolTip(QStringLiteral("Read the whole review"));
    setAccessibleName(QStringLiteral("%1 stars. %2").arg(m_review.rating).arg(m_review.title));
    setAccessibleDescription(QStringLiteral("Opens the whole review"));
    setFocusPolicy(Qt::StrongFocus);
    // heightForWidth() and paintEvent() read the limit back from this property. If it were
    // missing, it would read as 0 and the body would vanish.
    setProperty("lines", lines);
    connect(this, &QAbstractButton::clicked, this, &ReviewCard::openDetail);
}

// At most one popup is open per card. The card is its parent, so deleting the card, as a rebuilt
// list does, takes the popup along.
void ReviewCard::openDetail() {
    if (m_detail) {
        return;
    }
    auto* popup = new ReviewDetail(m_review, this);
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // The press that closes the popup is not passed on to what lies below. Without this, clicking
    // the card to dismiss the popup would open it again at once.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    // The placement below reads the popup's width and height, so it must have its final size
    // first.
    popup->adjustSize();
    QPoint place = mapToGlobal(QPoint(width() + 6, 0));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // The popup goes to the right of the card, or to the left when there is no room. A card at
        // 1000 that is 300 wide would put it at 1306; with 440 of width it would end at 1746, so
        // on a screen ending at 1439 it moves to 554.
        if (place.x() + popup->width() > room.right()) {
            place.setX(mapToGlobal(QPoint(0, 0)).x() - popup->width() - 6);
        }
        // Keeps the bottom edge on the screen. For a popup taller than the screen the upper bound
        // falls back to the top, so the bounds stay in order and the header remains visible.
        place.setY(qBound(room.top(), place.y(), qMax(room.top(), room.bottom() - popup->height())));
    }
    popup->move(place);
    m_detail = popup;
    // The edge is drawn lit while the popup is open, so the card has to repaint when it goes.
    connect(popup, &QObject::destroyed, this, [this] { update(); });
    popup->show();
    update();
}

QSize ReviewCard::sizeHint() const {
    return {300, heightForWidth(300)};
}

// Layouts give the card its height for the width it gets; a least height taken at the least
// width would hold every row taller than its cards and leave a growing gap below the list.
QSize ReviewCard::minimumSizeHint() const {
    // At this width no paragraph wraps, so the body counts one line per paragraph, up to the
    // limit.
    return {200, heightForWidth(QWIDGETSIZE_MAX)};
}

int ReviewCard::heightForWidth(int width) const {
    const int lines = property("lines").toInt();
    const QFont meta = reviewCardFont(font(), 11);
    const QFont title = reviewCardFont(font(), 13, QFont::DemiBold);
    const QFont body = reviewCardFont(font(), 12);
    const int inner = width - 2 * kReviewCardPadding;
    const QString clipped = clippedBody(m_review.body, body, inner, lines);
    // Lines are joined by breaks, so there is one more line than breaks, except for an empty body,
    // which has none and also saves the gap above it.
    const int bodyLines = clipped.isEmpty() ? 0 : int(clipped.count(u'\n')) + 1;
    // Adds up the same steps paintEvent() takes. With font heights of 13, 16 and 15 and three body
    // lines: 24 + 13 + 4 + 16 + 4 + 3 × 17 = 112.
    return 2 * kReviewCardPadding + QFontMetrics(meta).height() + 4 + QFontMetrics(title).height() +
           (bodyLines > 0 ? 4 + bodyLines * (QFontMetrics(body).height() + 2) : 0);
}

void ReviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkPalette(palette());
    const bool lit = m_hovering || m_detail;
    // The pointer and the open review only tint the edge; the keys need a ring that stands out.
    const double border = hasFocus() ? 2.0 : lit ? 1.0 : 0.5;
    // A pen is centred on its path, so the outline is moved in by half its width. Otherwise the
    // outer half would be clipped at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    painter.fillPath(shape, Palette::surface().resolve(dark));
    const QColor edge = hasFocus() ? Palette::focusIndicator().resolve(dark)
                        : lit      ? Palette::accentMuted().resolve(dark)
                                   : Palette::separator().resolve(dark);
    painter.setPen(QPen(edge, border));
    painter.drawPath(shape);

    const QRect inner = rect().adjusted(kReviewCardPadding, kReviewCardPadding, -kReviewCardPadding,
                                        -kReviewCardPadding);
    const QFont metaFont = reviewCardFont(font(), 11);
    const QFont starFont = reviewCardFont(font(), 9);
    const QFont titleFont = reviewCardFont(font(), 13, QFont::DemiBold);
    const QFont bodyFont = reviewCardFont(font(), 12);

    const int metaHeight = QFontMetrics(metaFont).height();
    painter.setFont(starFont);
    painter.setPen(reviewCardStarColour(m_review.rating).resolve(dark));
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), metaHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, ReviewTexts::stars(m_review.rating));
    painter.setFont(metaFont);
    painter.setPen(hueSolid(Hue::neutral).resolve(dark));
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), metaHeight),
                     Qt::AlignRight | Qt::AlignVCenter, ReviewTexts::cardMeta(m_review));

    int y = inner.top() + metaHeight + 4;
    painter.setFont(titleFont);
    painter.setPen(Palette::textPrimary().resolve(dark));
    const QFontMetrics titleMetrics(titleFont);
    painter.drawText(QRect(inner.left(), y, inner.width(), titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_review.title, Qt::ElideRight, inner.width()));
    y += titleMetrics.height() + 4;
    painter.setFont(bodyFont);
    painter.setPen(hueColor(Hue::neutral).resolve(dark));
    const QString clipped =
        clippedBody(m_review.body, bodyFont, inner.width(), property("lines").toInt());
    const int lineHeight = QFontMetrics(bodyFont).height() + 2;
    for (const QString& line : clipped.split(u'\n')) {
        painter.drawText(QRect(inner.left(), y, inner.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void ReviewCard::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void ReviewCard::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

// The parent is the card that opened it. The fixed width matters beyond looks: it lets the
// constructor work out the height of the wrapped body before any layout has run.
ReviewDetail::ReviewDetail(const AppReview& review, QWidget* parent)
    : QWidget(parent) {
    setFixedWidth(440);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Review"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(18, 18, 18, 12);
    rows->setSpacing(6);
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    auto* stars = reviewCardLabel(ReviewTexts::stars(review.rating), 12, QFont::Normal,
                                  reviewCardStarColour(review.rating), header);
    // Gives screen readers words in place of the row of star characters.
    stars->setAccessibleName(review.rating == 1 ? QStringLiteral("1 star")
                                                : QStringLiteral("%1 stars").arg(review.rating));
    top->addWidget(stars);
    top->addStretch(1);
    auto* copy = new CopyButton(ReviewTexts::copyText(review), QStringLiteral("Copy"), false, false,
                                QStringLiteral("Copy the title and text"), header);
    copy->setObjectName(QStringLiteral("copyReview"));
    // The toast belongs to the window under the popover, which is where the card lives.
    copy->setToastAnchor(parent);
    top->addWidget(copy);
    rows->addLayout(top);
    auto* title = reviewCardLabel(review.title, 15, QFont::DemiBold, Palette::textPrimary(), header);
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(title);
    const QString meta = ReviewTexts::detailMeta(review);
    if (!meta.isEmpty()) {
        rows->addWidget(reviewCardLabel(meta, 11, QFont::Normal, hueSolid(Hue::neutral), header));
    }
    column->addWidget(header);
    column->addWidget(new Hairline(Qt::Horizontal, this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so the text wraps instead of running out
    // sideways, where no scroll bar is offered.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The padding is a layout's around the text, so the scroll area cannot lay the text flush.
    auto* page = new QWidget(scroll);
    auto* padded = new QVBoxLayout(page);
    padded->setContentsMargins(18, 18, 18, 18);
    auto* body = reviewCardLabel(review.body, 13, QFont::Normal, Palette::textPrimary(), page);
    body->setObjectName(QStringLiteral("reviewBody"));
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    padded->addWidget(body);
    scroll->setWidget(page);
    // 440 less the side padding of 18 + 18 is the width of the text, and the same 36 is added back
    // for the padding above and below. A body 200 high gives 238; one of 600 would give 638, so it
    // is held at 420 and scrolls. Wrapping and font must be set before this, as the height depends
    // on both.
    scroll->setFixedHeight(qMin(420, body->heightForWidth(440 - 36) + 36 + 2));
    column->addWidget(scroll);
}

} // namespace vantora
