/*
 * Draws a comma-separated list of words over a segmented meter and animates the step from one list
 * to the next. setWords records the frames on screen, swaps in the new words and starts the
 * motions; while these run, painting combines the recorded frames with resting ones computed from
 * m_words. Sizing, painting and the accessible child widgets share layoutWords, whose result
 * depends on the highlight as well as the words. Newly added words stay in m_recent until a
 * delayed task removes them or the field is hidden.
 */
#include "ui/plan/KeywordFieldView.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QResizeEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "platform/Async.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/MotionEffects.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {

namespace {

// layoutWords adds these up into the field's height, and the painting and the accessible parts
// take them off again to find the meter, so the places must keep using the same values.
constexpr double fieldInset = 14;
constexpr double fieldRowGap = 12;
constexpr double fieldMeterHeight = 8;

DynamicColor fieldFillColour(bool nearlyFull) {
    // Pale shares of the accent or the success green for the words that only fill the field.
    return nearlyFull ? Palette::successTint() : Palette::accentTint();
}

} // namespace

KeywordFieldView::KeywordFieldView(int limit, QString emptyText, QWidget* parent)
    : QWidget(parent)
    , m_limit(limit)
    , m_emptyText(std::move(emptyText))
    , m_shaker(new QVariantAnimation(this))
    , m_wordsMotion(new QVariantAnimation(this))
    , m_highlightMotion(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_shaker->setDuration(300);
    m_shaker->setStartValue(0.0);
    m_shaker->setEndValue(1.0);
    connect(m_shaker, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shake = value.toDouble();
        update();
    });
    for (QVariantAnimation* motion : {m_wordsMotion, m_highlightMotion}) {
        connect(motion, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    // A lit word is wider, so the words may wrap differently once the light settles.
    connect(m_highlightMotion, &QVariantAnimation::finished, this, &QWidget::updateGeometry);
    setAccessibleName(QStringLiteral("Keyword field"));
    m_spokenText = new QWidget(this);
    m_spokenText->setObjectName(QStringLiteral("fieldWords"));
    m_spokenMeter = new QWidget(this);
    m_spokenMeter->setObjectName(QStringLiteral("fieldMeter"));
    for (QWidget* part : {m_spokenText, m_spokenMeter}) {
        // Lets the mouse through to the field, so a right click over the text or the meter still
        // opens the field's own menu.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        part->setFocusPolicy(Qt::NoFocus);
    }
    m_spokenText->setAccessibleName(m_emptyText);
    m_spokenMeter->setAccessibleName(QStringLiteral("0 of %1 characters").arg(m_limit));
    placeSpokenParts();
}

KeywordFieldView::~KeywordFieldView() {
    m_token.cancel();
}

bool KeywordFieldView::shaking() const {
    return m_shaker->state() == QAbstractAnimation::Running;
}

double KeywordFieldView::wordsProgress() const {
    // At rest, or before the first change, the words stand where they belong.
    if (m_wordsMotion->state() != QAbstractAnimation::Running) {
        return 1.0;
    }
    return m_wordsMotion->currentValue().toDouble();
}

double KeywordFieldView::highlightProgress() const {
    if (m_highlightMotion->state() != QAbstractAnimation::Running) {
        return 1.0;
    }
    return m_highlightMotion->currentValue().toDouble();
}

// Blends from the redness at the last change towards the target: from 0.4 to 1, half way gives
// 0.7. The clamp keeps a curve that overshoots from pushing the colour blend out of range.
double KeywordFieldView::overLevel() const {
    return std::clamp(m_overFrom + (m_overTo - m_overFrom) * wordsProgress(), 0.0, 1.0);
}

double KeywordFieldView::highlightLevel(const QString& word) const {
    return m_highlight.level(word, highlightProgress());
}

QList<WordFrame> KeywordFieldView::wordFrames() const {
    return m_textTransition.at(wordsProgress(), restingWordFrames());
}

QList<WordFrame> KeywordFieldView::meterFrames() const {
    return m_meterTransition.at(wordsProgress(), restingMeterFrames());
}

// Moves the light to a new set of words. The progress has to be read before runMotion restarts the
// animation, or the fade would start from the wrong level. An equal set returns early and leaves a
// running fade alone.
void KeywordFieldView::setRecent(const QSet<QString>& recent) {
    if (recent == m_recent) {
        return;
    }
    m_highlight.begin(recent, highlightProgress());
    m_recent = recent;
    runMotion(*m_highlightMotion, 0.0, 1.0, Motion::reduced());
    update();
}

// Takes the new words and starts the reactions the change calls for. The order is strict: what is
// on screen is captured while m_words is still the old list, then the list is swapped, then the
// motions start. The accessible names and places follow last, from the new list.
void KeywordFieldView::setWords(const QList<PackedWord>& words) {
    if (words == m_words) {
        // Even an unchanged, empty list counts as the first showing, so the words that come next
        // may move into place.
        m_shown = true;
        return;
    }
    const PackedFieldMeasure before = PackedFieldMeasure::of(m_words, m_limit);
    const PackedFieldMeasure after = PackedFieldMeasure::of(words, m_limit);
    // Compared by text alone, so a word that only turns from filled to ticked is not treated as
    // new.
    QSet<QString> oldTexts;
    for (const PackedWord& word : std::as_const(m_words)) {
        oldTexts.insert(word.text);
    }
    QSet<QString> added;
    for (const PackedWord& word : words) {
        if (!oldTexts.contains(word.text)) {
            added.insert(word.text);
        }
    }
    const bool wasEmpty = m_words.isEmpty();
    // A field nobody sees takes its new words at once.
    const bool moves = m_shown && isVisible();
    if (moves) {
        // Every change starts from what is on screen, even in the middle of the last one.
        // Words grow as they come unless motion is reduced; the meter's shares only fade.
        m_textTransition.begin(wordFrames(), !m_reduceMotion);
        m_meterTransition.begin(meterFrames(), false);
        // Has to come before m_overTo changes, since overLevel reads it.
        m_overFrom = overLevel();
    }
    m_overTo = after.over ? 1.0 : 0.0;
    m_words = words;
    if (moves) {
        runMotion(*m_wordsMotion, 0.0, 1.0, Motion::forStateChange(m_reduceMotion));
    } else {
        // With the motion stopped wordsProgress reports 1, so the new words stand at rest and the
        // well takes its final colour at once.
        m_wordsMotion->stop();
        m_overFrom = m_overTo;
    }
    // The first filling of an empty field lights nothing, and nothing reacts before the field
    // was first shown with words.
    if (m_shown && !wasEmpty && !added.isEmpty()) {
        m_recent.unite(added);
        // New words light at once; words already going out carry on fading.
        m_highlight.begin(m_recent, highlightProgress(), added);
        runMotion(*m_highlightMotion, 0.0, 1.0, Motion::reduced());
        // Each batch gets its own delayed removal: words added at 0 s and others at 0.5 s start to
        // go out at about 1.2 s and 1.7 s.
        fireAndForget(dropRecentLater(QPointer<KeywordFieldView>(this), added, m_token));
    }
    // Shakes only on crossing the limit; a field already over it that grows further stays still.
    // The stop and the reset let a new shake begin from the start while an earlier one is running.
    if (m_shown && after.over && !before.over && !m_reduceMotion) {
        m_shaker->stop();
        m_shake = 0;
        m_shaker->start();
    }
    m_shown = true;
    updateGeometry();
    update();
    QStringList texts;
    for (const PackedWord& word : words) {
        texts.append(word.text);
    }
    m_spokenText->setAccessibleName(texts.isEmpty() ? m_emptyText
                                                    : texts.join(QStringLiteral(", ")));
    m_spokenMeter->setAccessibleName(
        QStringLiteral("%1 of %2 characters").arg(after.used).arg(m_limit));
    placeSpokenParts();
}

void KeywordFieldView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSpokenParts();
}

// Uses the height layoutWords reports, as the painting does, not the widget's own, so the parts
// stay over the drawing when the field is given more room. With one row of words that height is
// 69, which leaves 21 for the text part.
void KeywordFieldView::placeSpokenParts() {
    double height = 0;
    layoutWords(width(), &height);
    const double inner = std::max(0.0, width() - 2 * fieldInset);
    const double textHeight =
        std::max(0.0, height - 2 * fieldInset - fieldRowGap - fieldMeterHeight);
    m_spokenText->setGeometry(QRectF(fieldInset, fieldInset, inner, textHeight).toRect());
    m_spokenMeter->setGeometry(
        QRectF(fieldInset, height - fieldInset - fieldMeterHeight, inner, fieldMeterHeight)
            .toRect());
}

void KeywordFieldView::hideEvent(QHideEvent* event) {
    // Lit words of a hidden field would never be seen go out.
    m_token.cancel();
    // Replaced only after the cancel: the waiting tasks hold the old token, and words added later
    // need one that is not cancelled.
    m_token = CancellationToken();
    m_recent.clear();
    m_highlight = WordHighlight();
    m_highlightMotion->stop();
    QWidget::hideEvent(event);
}

// Static and with its parameters by value, so the task touches no member while it waits. The field
// may be gone when it resumes, which the QPointer reveals.
QCoro::Task<void> KeywordFieldView::dropRecentLater(QPointer<KeywordFieldView> view,
                                                    QSet<QString> added, CancellationToken token) {
    QCoro::Task<void> sleeping = sleepFor(flashSeconds, token);
    co_await std::move(sleeping);
    if (view.isNull()) {
        co_return;
    }
    // Subtracts from the set as it is now, not as it was before the wait, so other words added
    // meanwhile stay lit.
    view->setRecent(view->m_recent - added);
}

QString KeywordFieldView::fieldText() const {
    QStringList texts;
    for (const PackedWord& word : m_words) {
        texts.append(word.text);
    }
    return texts.join(u',');
}

QFont KeywordFieldView::wordFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    return font;
}

// Places the words left to right, wrapping before one that would not fit, and returns one entry
// per word in order. The height it reports is that of the whole field, insets and meter included.
// The pointer is written unchecked, so callers must pass a valid one.
QList<KeywordFieldView::Placed> KeywordFieldView::layoutWords(double width, double* height) const {
    QList<Placed> placed;
    const QFontMetricsF metrics(wordFont());
    // Rounds 20.02 up to 21, so rows start 23 pixels apart and a single row makes the field 14 +
    // 21 + 12 + 8 + 14 = 69 high.
    const double itemHeight = std::ceil(13 * 1.54);
    const double inner = std::max(1.0, width - 2 * fieldInset);
    double x = 0;
    double y = 0;
    const QSet<QString> overflowing = PackedFieldMeasure::of(m_words, m_limit).overflowing;
    for (qsizetype index = 0; index < m_words.size(); ++index) {
        const QString& word = m_words[index].text;
        const QString text = word + (index + 1 < m_words.size() ? QStringLiteral(",") : QString());
        // Words sit edge to edge, as they are pasted; only a lit word takes room for its wash.
        const double lit = overflowing.contains(word) ? 0.0 : highlightLevel(word);
        const double itemWidth = metrics.horizontalAdvance(text) + 4 * lit;
        // Without the x > 0 test, a first word wider than the row would leave an empty row above
        // itself.
        if (x > 0 && x + itemWidth > inner) {
            x = 0;
            y += itemHeight + 2;
        }
        placed.append({QRectF(fieldInset + x, fieldInset + y, itemWidth, itemHeight), int(index)});
        x += itemWidth;
    }
    // An empty field keeps the 18 pixels that paintEvent gives to m_emptyText.
    const double textHeight = m_words.isEmpty() ? 18 : y + itemHeight;
    *height = fieldInset + textHeight + fieldRowGap + fieldMeterHeight + fieldInset;
    return placed;
}

int KeywordFieldView::heightForWidth(int width) const {
    double height = 0;
    layoutWords(width, &height);
    return int(std::ceil(height));
}

QSize KeywordFieldView::sizeHint() const {
    return {520, heightForWidth(520)};
}

// Frames are identified by the word's text, which is also the key highlightLevel takes. The comma
// rule has to match layoutWords, whose boxes are measured with the comma included.
QList<WordFrame> KeywordFieldView::restingWordFrames() const {
    const PackedFieldMeasure measure = PackedFieldMeasure::of(m_words, m_limit);
    const QPalette& colours = palette();
    double height = 0;
    QList<WordFrame> frames;
    for (const Placed& item : layoutWords(width(), &height)) {
        const PackedWord& word = m_words[item.word];
        WordFrame frame;
        frame.id = word.text;
        frame.label = word.text + (item.word + 1 < m_words.size() ? QStringLiteral(",") : QString());
        frame.box = item.box;
        frame.strong = measure.overflowing.contains(word.text);
        if (frame.strong) {
            frame.colour = hueColor(Hue::danger).resolve(colours);
        } else {
            frame.colour = word.source == PackedWord::Source::ticked
                               ? Palette::textPrimary().resolve(colours)
                               : Palette::textTertiary().resolve(colours);
        }
        frames.append(frame);
    }
    return frames;
}

// Lays one share per word along the bar, 2 pixels apart. widths is read by word index, so it must
// hold an entry for each word.
QList<WordFrame> KeywordFieldView::restingMeterFrames() const {
    const PackedFieldMeasure measure = PackedFieldMeasure::of(m_words, m_limit);
    const QPalette& colours = palette();
    double height = 0;
    layoutWords(width(), &height);
    const QRectF bar(fieldInset, height - fieldInset - fieldMeterHeight,
                     width() - 2 * fieldInset, fieldMeterHeight);
    const QList<double> widths = meterSegmentWidths(m_words, m_limit, bar.width());
    QList<WordFrame> frames;
    double x = bar.left();
    for (qsizetype index = 0; index < m_words.size(); ++index) {
        const PackedWord& word = m_words[index];
        WordFrame frame;
        frame.id = word.text;
        frame.box = QRectF(x, bar.top(), widths[index], bar.height());
        // Over the limit every share is red, whatever is lit.
        frame.strong = measure.over;
        if (measure.over) {
            frame.colour = hueSolid(Hue::danger).resolve(colours);
        } else if (word.source == PackedWord::Source::fill) {
            frame.colour = fieldFillColour(measure.nearlyFull).resolve(colours);
        } else {
            frame.colour = hueSolid(measure.nearlyFull ? Hue::success : Hue::accent).resolve(colours);
        }
        frames.append(frame);
        x += widths[index] + 2;
    }
    return frames;
}

// Paints from back to front: the well, the placeholder or the words, then the meter. The shake
// shifts the painter before anything is drawn, so the parts move together.
void KeywordFieldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.translate(shakeOffset(m_shake, 6, 3), 0);

    const double red = overLevel();
    QPainterPath well;
    well.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(well, HoverFade::blend(Palette::well().resolve(colours),
                                            hueWash(Hue::danger).resolve(colours), red));
    painter.setPen(QPen(HoverFade::blend(Palette::stroke().resolve(colours),
                                         hueSolid(Hue::danger).resolve(colours), red),
                        1));
    painter.drawPath(well);

    double height = 0;
    layoutWords(width(), &height);
    if (m_words.isEmpty()) {
        painter.setFont(pixelFont(font(), 13, QFont::Normal));
        painter.setPen(Palette::textTertiary().resolve(colours));
        painter.drawText(QRectF(fieldInset, fieldInset, width() - 2 * fieldInset, 18),
                         Qt::AlignLeft | Qt::AlignVCenter, m_emptyText);
    }
    const QColor accentInk = hueColor(Hue::accent).resolve(colours);
    const QColor wash = Palette::accentSelection().resolve(colours);
    for (const WordFrame& frame : wordFrames()) {
        // A word past the limit shows as such even while lit.
        const double lit = frame.strong ? 0.0 : highlightLevel(frame.id);
        painter.save();
        painter.setOpacity(frame.opacity);
        const QPointF centre = frame.box.center();
        // Scales about the word's centre, so that it grows in place and does not drift away from
        // the field's corner.
        painter.translate(centre);
        painter.scale(frame.scale, frame.scale);
        painter.translate(-centre);
        if (lit > 0) {
            QColor litWash = wash;
            litWash.setAlphaF(float(wash.alphaF() * lit));
            QPainterPath behind;
            behind.addRoundedRect(frame.box, 4, 4);
            painter.fillPath(behind, litWash);
        }
        QFont font = wordFont();
        // The weight cannot fade as the colours do, so it switches in one step at half light.
        if (frame.strong || lit >= 0.5) {
            font.setWeight(QFont::DemiBold);
        }
        painter.setFont(font);
        painter.setPen(HoverFade::blend(frame.colour, accentInk, lit));
        painter.drawText(frame.box, Qt::AlignCenter, frame.label);
        painter.restore();
    }

    // The meter: one share per word, its colour from the word's origin and how full the field is.
    const QRectF bar(fieldInset, height - fieldInset - fieldMeterHeight,
                     width() - 2 * fieldInset, fieldMeterHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, fieldMeterHeight / 2, fieldMeterHeight / 2);
    painter.save();
    // Rounds the ends of the meter although the shares are plain rectangles. The restore below
    // ends both the clip and the last share's opacity.
    painter.setClipPath(capsule);
    painter.fillRect(bar, HoverFade::blend(Palette::track().resolve(colours),
                                           hueSolid(Hue::danger).resolve(colours), red));
    const QColor accentSolid = hueSolid(Hue::accent).resolve(colours);
    for (const WordFrame& frame : meterFrames()) {
        const double lit = frame.strong ? 0.0 : highlightLevel(frame.id);
        painter.setOpacity(frame.opacity);
        painter.fillRect(frame.box, HoverFade::blend(frame.colour, accentSolid, lit));
    }
    painter.restore();
}

// popup returns without waiting, so the text is taken as the menu opens, and words that change
// while it is open do not alter what gets copied. The menu deletes itself on closing.
void KeywordFieldView::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QStringLiteral("Copy Keyword Field"));
    copy->setEnabled(!m_words.isEmpty());
    const QString text = fieldText();
    connect(copy, &QAction::triggered, this, [text] { copyToPasteboard(text); });
    menu->popup(event->globalPos());
}

} // namespace vantora
