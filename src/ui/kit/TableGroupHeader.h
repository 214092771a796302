#pragma once

#include <optional>

#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// The heading line of a group of table rows: a tinted symbol, the title, an optional count and
// an optional info button, at the leading edge. Read as one heading.
class TableGroupHeader : public QWidget {
    Q_OBJECT

public:
    TableGroupHeader(const QString& title, const QString& symbol, DynamicColor tint,
                     std::optional<qint64> count, std::optional<QString> info,
                     QWidget* parent = nullptr);
};

// "Keywords, 12" as a screen reader hears a group header.
QString tableGroupHeaderSpoken(const QString& title, std::optional<qint64> count);

// A column heading of a hand-built grid: small, medium weight, secondary colour.
class GridHeader : public QWidget {
    Q_OBJECT

public:
    GridHeader(const QString& title, Qt::Alignment alignment, QWidget* parent = nullptr);
};

} // namespace vantora
