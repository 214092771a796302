#pragma once

#include <QWidget>

namespace vantora {

// A selectable option: a pale accent card with an accent border when chosen, a well with a
// separator border otherwise. The thicker border is drawn inside, so the content never moves.
class OptionCardFrame : public QWidget {
    Q_OBJECT

public:
    explicit OptionCardFrame(QWidget* parent = nullptr);

    static constexpr double radius = 10;
    static double borderWidth(bool selected) { return selected ? 1.5 : 1.0; }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
};

} // namespace vantora
