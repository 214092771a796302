#include "ui/keywords/KeywordTableDelegate.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/keywords/KeywordCellTexts.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/keywords/KeywordTableProxy.h"
#include "ui/kit/FitGauge.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ScoreGauge.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/plan/PlanBits.h"

namespace vantora {

namespace {

DynamicColor keywordGroupTint(UseIn group) {
    switch (group) {
    case UseIn::title:
        return hueSolid(Hue::accent);
    case UseIn::keywordField:
        return hueSolid(Hue::teal);
    case UseIn::consider:
        return hueSolid(Hue::warning);
    case UseIn::weakFit:
        return hueSolid(Hue::neutral);
    }
    return hueSolid(Hue::neutral);
}

QString keywordTopAppInitial(const QString& name) {
    for (const QChar character : name) {
        if (character.isLetterOrNumber()) {
            return QString(character).toUpper();
        }
    }
    return QStringLiteral("?");
}

} // namespace

KeywordTableDelegate::KeywordTableDelegate(const KeywordTableModel& model,
                                           const KeywordTableProxy& proxy, QObject* parent)
    : TableCellDelegate(rowHeight, true, parent)
    , m_model(model)
    , m_proxy(proxy) {}

QSize KeywordTableDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
}

bool KeywordTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (KeywordColumn(index.column()) != KeywordColumn::tick ||
        !(index.flags() & Qt::ItemIsUserCheckable)) {
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease) {
        return event->type() == QEvent::MouseButtonDblClick;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) {
        return false;
    }
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void KeywordTableDelegate::paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                       int sourceRow, const QModelIndex& index) const {
    const QPalette& colours = option.palette;
    painter->fillRect(option.rect, DynamicColor(QColor(250, 250, 252), QColor(35, 35, 37))
                                       .resolve(colours));
    const UseIn group = m_model.groupOf(sourceRow);
    const auto column = KeywordColumn(index.column());
    if (column == KeywordColumn::tick) {
        PlanBits::paintSymbol(*painter, keywordGroupSymbol(group),
                    QRectF(option.rect.center().x() - 7, option.rect.center().y() - 7, 14, 14),
                    keywordGroupTint(group).resolve(colours));
    } else if (column == KeywordColumn::search) {
        painter->setFont(pixelFont(option.font, 13, QFont::DemiBold));
        painter->setPen(Palette::textPrimary().resolve(colours));
        const QString title = rawValue(group);
        const QRect text = option.rect.adjusted(8, 0, -8, 0);
        const int titleWidth = painter->fontMetrics().horizontalAdvance(title);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->setFont(pixelFont(option.font, 12, QFont::Normal));
        painter->setPen(hueColor(Hue::neutral).resolve(colours));
        painter->drawText(text.adjusted(titleWidth + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::number(m_proxy.shownCount(group)));
    }
}

void KeywordTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const int sourceRow = m_proxy.mapToSource(index).row();
    if (sourceRow < 0) {
        return;
    }
    // The line under every row, as the program's other tables draw it.
    const double hairline = 1.0 / std::max(1.0, painter->device()->devicePixelRatioF());
    painter->fillRect(QRectF(option.rect.left(), option.rect.bottom() + 1 - hairline,
                             option.rect.width(), hairline),
                      Palette::separator().resolve(option.palette));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_model.isHeader(sourceRow)) {
        paintHeader(painter, option, sourceRow, index);
        painter->restore();
        return;
    }
    const QPalette& colours = option.palette;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, Palette::accentSelection().resolve(colours));
    }
    const KeywordLine& line = m_model.lineAt(sourceRow);
    const auto column = KeywordColumn(index.column());
    const QRect cell = option.rect.adjusted(8, 0, -8, 0);
    const QFont body = pixelFont(option.font, 13, QFont::Normal);
    switch (column) {
    case KeywordColumn::tick: {
        // The box sits centred in its narrow column.
        QStyleOptionViewItem box = option;
        box.state &= ~QStyle::State_Selected;
        box.state |= line.row.selected ? QStyle::State_On : QStyle::State_Off;
        const QSize size(16, 16);
        box.rect = QRect(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, view);
        break;
    }
    case KeywordColumn::search: {
        painter->setFont(pixelFont(option.font, 13, QFont::Medium));
        painter->setPen((keywordIsMuted(line.row.placement) ? hueSolid(Hue::neutral)
                                                             : Palette::textPrimary())
                            .resolve(colours));
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(line.row.text, Qt::ElideRight,
                                                            cell.width()));
        break;
    }
    case KeywordColumn::fit: {
        ScoreGaugeSpec spec;
        spec.value = line.row.composite;
        spec.hue = Hue::accent;
        spec.width = 70;
        ScoreGauge::paint(*painter, QRectF(cell.left(), cell.top(), 110, cell.height()), spec,
                          colours, body);
        break;
    }
    case KeywordColumn::popularity:
        ScoreGauge::paint(*painter, QRectF(cell.left(), cell.top(), 100, cell.height()),
                          popularityGauge(line.popularity, line.readingSuggestions, 56), colours,
                          body);
        break;
    case KeywordColumn::difficulty:
        ScoreGauge::paint(*painter, QRectF(cell.left(), cell.top(), 100, cell.height()),
                          difficultyGauge(line.difficulty, line.lookingUpTop, 56), colours, body);
        break;
    case KeywordColumn::chance: {
        const bool topTen = line.place && *line.place <= 10;
        painter->setFont(pixelFont(option.font, 13, topTen ? QFont::DemiBold : QFont::Normal));
        painter->setPen((topTen ? hueSolid(Hue::success)
                         : line.chance ? Palette::textPrimary()
                                       : Palette::textTertiary())
                            .resolve(colours));
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          line.lookingUpTop && !line.chance && !topTen ? QStringLiteral("…")
                                                                       : keywordChanceText(line));
        break;
    }
    case KeywordColumn::rank:
        painter->setFont(body);
        painter->setPen((line.lastRank() ? Palette::textPrimary() : Palette::textTertiary())
                            .resolve(colours));
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, keywordRankText(line));
        break;
    case KeywordColumn::top5: {
        double x = cell.left();
        const double size = 24;
        painter->setFont(pixelFont(option.font, 11, QFont::DemiBold));
        for (const KeywordTopApp& app : line.topApps) {
            const QRectF icon(x, cell.center().y() - size / 2, size, size);
            QPainterPath shape;
            shape.addRoundedRect(icon, 5.4, 5.4);
            painter->fillPath(shape, Palette::well().resolve(colours));
            painter->setPen(QPen(Palette::stroke().resolve(colours), 1));
            painter->drawPath(shape);
            painter->setPen(hueColor(Hue::neutral).resolve(colours));
            painter->drawText(icon, Qt::AlignCenter, keywordTopAppInitial(app.name));
            x += size - 4;
        }
        break;
    }
    case KeywordColumn::trend: {
        const qint64 change = rankChange(line.history);
        painter->setFont(body);
        painter->setPen((change > 0   ? hueSolid(Hue::success)
                         : change < 0 ? hueSolid(Hue::danger)
                                      : Palette::textTertiary())
                            .resolve(colours));
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, keywordTrendText(change));
        break;
    }
    }
    painter->restore();
}

} // namespace vantora
