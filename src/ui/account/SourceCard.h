#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace vantora {

// One way of adding an app as a selectable card: symbol, title, detail and a tick. A change of
// selection eases over 0.15 s: the border thickens and turns accent, the tick fills.
class SourceCard : public QAbstractButton {
    Q_OBJECT

public:
    SourceCard(QString symbol, const QString& title, const QString& detail,
               QWidget* parent = nullptr);

    QVariantAnimation* selectionMotion() const { return m_selection; }
    // How selected the card is drawn now: 0 plain, 1 selected.
    double shownSelection() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A click chooses the card through its owner, which selects it; a click on the selected
    // card leaves it selected.
    void nextCheckState() override {}

private:
    QString m_symbol;
    QVariantAnimation* m_selection;
};

} // namespace vantora
