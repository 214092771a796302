#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantora {

// One section of a settings form: its heading above a rounded surface that holds the rows.
// The surface is the kit's own, so every settings page shows the same cards in light and dark.
class FormSection : public QWidget {
    Q_OBJECT

public:
    // An empty title leaves the heading out; `trailing` sits right after the title.
    FormSection(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    // The layout of the rows inside the surface.
    QVBoxLayout* rows() const { return m_rows; }
    QWidget* surface() const { return m_surface; }

private:
    QWidget* m_surface;
    QVBoxLayout* m_rows;
};

} // namespace vantora
