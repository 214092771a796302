#include "ui/plan/KeywordFieldView.h"

#include <cmath>
#include <numbers>

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "platform/Async.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/plan/ToastCenter.h"

namespace vantora {

namespace {

constexpr double fieldInset = 14;
constexpr double fieldRowGap = 12;
constexpr double fieldMeterHeight = 8;

DynamicColor fieldFillColour(bool nearlyFull) {
    // Pale shares of the accent or the success green for the words that only fill the field.
    return nearlyFull ? DynamicColor(QColor(52, 199, 89, 102), QColor(48, 209, 88, 102))
                      : DynamicColor(QColor(0, 122, 255, 38), QColor(10, 132, 255, 51));
}

} // namespace

KeywordFieldView::KeywordFieldView(int limit, QString emptyText, QWidget* parent)
    : QWidget(parent)
    , m_limit(limit)
    , m_emptyText(std::move(emptyText))
    , m_shaker(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_shaker->setDuration(300);
    m_shaker->setStartValue(0.0);
    m_shaker->setEndValue(1.0);
    connect(m_shaker, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shake = value.toDouble();
        update();
    });
    setAccessibleName(QStringLiteral("Keyword field"));
}

KeywordFieldView::~KeywordFieldView() {
    m_token.cancel();
}

bool KeywordFieldView::shaking() const {
    return m_shaker->state() == QAbstractAnimation::Running;
}

void KeywordFieldView::setWords(const QList<PackedWord>& words) {
    if (words == m_words) {
        return;
    }
    const PackedFieldMeasure before = PackedFieldMeasure::of(m_words, m_limit);
    const PackedFieldMeasure after = PackedFieldMeasure::of(words, m_limit);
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
    m_words = words;
    // The first filling of an empty field lights nothing, and nothing reacts before the field
    // was first shown with words.
    if (m_shown && !wasEmpty && !added.isEmpty()) {
        m_recent.unite(added);
        fireAndForget(dropRecentLater(QPointer<KeywordFieldView>(this), added, m_token));
    }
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
    setAccessibleDescription(texts.join(QStringLiteral(", ")) +
                             QStringLiteral("; %1 of %2 characters").arg(after.used).arg(m_limit));
}

void KeywordFieldView::hideEvent(QHideEvent* event) {
    // Lit words of a hidden field would never be seen go out.
    m_token.cancel();
    m_token = CancellationToken();
    m_recent.clear();
    QWidget::hideEvent(event);
}

QCoro::Task<void> KeywordFieldView::dropRecentLater(QPointer<KeywordFieldView> view,
                                                    QSet<QString> added, CancellationToken token) {
    QCoro::Task<void> sleeping = sleepFor(flashSeconds, token);
    co_await std::move(sleeping);
    if (view.isNull()) {
        co_return;
    }
    view->m_recent.subtract(added);
    view->update();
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

QList<KeywordFieldView::Placed> KeywordFieldView::layoutWords(double width, double* height) const {
    QList<Placed> placed;
    const QFontMetricsF metrics(wordFont());
    const double itemHeight = std::ceil(13 * 1.54);
    const double inner = std::max(1.0, width - 2 * fieldInset);
    double x = 0;
    double y = 0;
    for (qsizetype index = 0; index < m_words.size(); ++index) {
        const QString text = m_words[index].text + (index + 1 < m_words.size() ? QStringLiteral(",") : QString());
        const double itemWidth = metrics.horizontalAdvance(text) + 4;
        if (x > 0 && x + itemWidth > inner) {
            x = 0;
            y += itemHeight + 2;
        }
        placed.append({QRectF(fieldInset + x, fieldInset + y, itemWidth, itemHeight), int(index)});
        x += itemWidth;
    }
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

void KeywordFieldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const PackedFieldMeasure measure = PackedFieldMeasure::of(m_words, m_limit);
    const double travel = (1 - m_shake) * 6 * std::sin(3 * 2 * std::numbers::pi * m_shake);
    painter.translate(travel, 0);

    QPainterPath well;
    well.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(well, measure.over ? hueWash(Hue::danger).resolve(colours)
                                        : Palette::well().resolve(colours));
    painter.setPen(QPen(measure.over ? hueSolid(Hue::danger).resolve(colours)
                                     : Palette::stroke().resolve(colours),
                        1));
    painter.drawPath(well);

    double height = 0;
    const QList<Placed> placed = layoutWords(width(), &height);
    const QSet<QString> lit = m_recent;
    if (m_words.isEmpty()) {
        painter.setFont(pixelFont(font(), 13, QFont::Normal));
        painter.setPen(Palette::textTertiary().resolve(colours));
        painter.drawText(QRectF(fieldInset, fieldInset, width() - 2 * fieldInset, 18),
                         Qt::AlignLeft | Qt::AlignVCenter, m_emptyText);
    }
    for (const Placed& item : placed) {
        const PackedWord& word = m_words[item.word];
        const QString text = word.text + (item.word + 1 < m_words.size() ? QStringLiteral(",") : QString());
        QFont font = wordFont();
        QColor ink;
        if (measure.overflowing.contains(word.text)) {
            font.setWeight(QFont::DemiBold);
            ink = hueColor(Hue::danger).resolve(colours);
        } else if (lit.contains(word.text)) {
            font.setWeight(QFont::DemiBold);
            ink = hueColor(Hue::accent).resolve(colours);
            QPainterPath wash;
            wash.addRoundedRect(item.box, 4, 4);
            painter.fillPath(wash, DynamicColor(QColor(204, 228, 255), QColor(10, 132, 255, 77))
                                       .resolve(colours));
        } else {
            ink = word.source == PackedWord::Source::ticked ? Palette::textPrimary().resolve(colours)
                                                            : Palette::textTertiary().resolve(colours);
        }
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(item.box, Qt::AlignCenter, text);
    }

    // The meter: one share per word, its colour from the word's origin and how full the field is.
    const QRectF bar(fieldInset, height - fieldInset - fieldMeterHeight,
                     width() - 2 * fieldInset, fieldMeterHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, fieldMeterHeight / 2, fieldMeterHeight / 2);
    painter.save();
    painter.setClipPath(capsule);
    painter.fillRect(bar, measure.over ? hueSolid(Hue::danger).resolve(colours)
                                       : Palette::track().resolve(colours));
    const QList<double> widths = meterSegmentWidths(m_words, m_limit, bar.width());
    double x = bar.left();
    for (qsizetype index = 0; index < m_words.size(); ++index) {
        const PackedWord& word = m_words[index];
        QColor colour;
        if (measure.over) {
            colour = hueSolid(Hue::danger).resolve(colours);
        } else if (lit.contains(word.text)) {
            colour = hueSolid(Hue::accent).resolve(colours);
        } else if (word.source == PackedWord::Source::fill) {
            colour = fieldFillColour(measure.nearlyFull).resolve(colours);
        } else {
            colour = hueSolid(measure.nearlyFull ? Hue::success : Hue::accent).resolve(colours);
        }
        painter.fillRect(QRectF(x, bar.top(), widths[index], bar.height()), colour);
        x += widths[index] + 2;
    }
    painter.restore();
}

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
