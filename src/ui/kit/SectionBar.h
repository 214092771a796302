#pragma once

#include <QWidget>

class QHBoxLayout;

namespace vantora {

// The row of actions at the top of a section, gathered at its trailing end. It also tells
// where the section's right edge lies in its window whenever that may have moved.
class SectionBar : public QWidget {
    Q_OBJECT

public:
    // section is the widget whose right edge is told by sectionEdgeMoved.
    SectionBar(QWidget* section, QWidget* parent = nullptr);

    void addItem(QWidget* item);

signals:
    // Where the section's right edge now lies in its window, in pixels from its left.
    void sectionEdgeMoved(double edge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_section;
    QHBoxLayout* m_row;
};

} // namespace vantora
