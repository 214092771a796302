#pragma once

#include <functional>

#include <QWidget>

class QHBoxLayout;

namespace vantora {

// The row of actions at the top of a section, gathered at its trailing end. It also tells
// where the section's right edge lies in its window whenever that may have moved.
class SectionBar : public QWidget {
    Q_OBJECT

public:
    using EdgeReport = std::function<void(double)>;

    // section is the widget whose right edge is reported; report may be empty.
    SectionBar(QWidget* section, EdgeReport report, QWidget* parent = nullptr);

    void addItem(QWidget* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_section;
    EdgeReport m_report;
    QHBoxLayout* m_row;
};

} // namespace vantora
