#pragma once

#include <QAbstractButton>

class QVariantAnimation;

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
    // A change of choice eases over 0.12 s, reduced motion or not.
    QVariantAnimation* selectionAnimation() const { return m_selection; }
    // How chosen the card looks now: 0 a plain well, 1 the chosen card.
    double shownSelection() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVariantAnimation* m_selection;
};

} // namespace vantora
