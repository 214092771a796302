#pragma once

#include <QWidget>

class QToolButton;

namespace vantora {

// The toolbar item that shows and hides the inspector column. It spans the open inspector's
// width, its button 8 pixels in from the column's edge, and is disabled with an explanation
// when the window is too narrow for an inspector.
class InspectorToggle : public QWidget {
    Q_OBJECT

public:
    explicit InspectorToggle(QWidget* parent = nullptr);

    void setShown(bool shown);
    void setFits(bool fits);
    void setInspectorWidth(double width);
    QToolButton* button() const { return m_button; }

signals:
    // The user asked to show (true) or hide (false) the inspector.
    void toggled(bool show);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QToolButton* m_button;
    bool m_shown = false;
    bool m_fits = true;
    double m_width = 0;
};

} // namespace vantora
