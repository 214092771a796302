#pragma once

#include <QAbstractButton>

namespace vantora {

// A selectable option: a pale accent card with an accent border when chosen, a well with a
// separator border otherwise. The thicker border is drawn inside, so the content never moves.
// It is a checkable button whose content its owner lays out on it: the options of one question
// go in an exclusive QButtonGroup, and a click, Space or Return chooses one.
class OptionCardFrame : public QAbstractButton {
    Q_OBJECT

public:
    explicit OptionCardFrame(QWidget* parent = nullptr);

    static constexpr double radius = 10;
    static double borderWidth(bool selected) { return selected ? 1.5 : 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vantora
