#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

// The title block at the top of a page: a large title (with an info button when there is an
// explanation), an optional wrapping subtitle, and an accessory at the trailing edge.
class PageHeader : public QWidget {
    Q_OBJECT

public:
    PageHeader(const QString& title, std::optional<QString> subtitle,
               std::optional<QString> info, QWidget* accessory = nullptr,
               QWidget* parent = nullptr);
};

} // namespace vantora
