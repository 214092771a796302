#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

// The title line of a block within a page: a headline title, an optional info button, and a
// trailing view kept at the trailing edge at least 12 pixels from them.
class SectionHeader : public QWidget {
    Q_OBJECT

public:
    SectionHeader(const QString& title, std::optional<QString> info, QWidget* trailing = nullptr,
                  QWidget* parent = nullptr);
};

// A titled block: a section header above its content, 12 pixels apart.
class PageSection : public QWidget {
    Q_OBJECT

public:
    PageSection(const QString& title, std::optional<QString> info, QWidget* content,
                QWidget* trailing = nullptr, QWidget* parent = nullptr);
};

} // namespace vantora
