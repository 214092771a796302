#pragma once

#include <QAbstractButton>

namespace vantora {

// One way of adding an app as a selectable card: symbol, title, detail and a tick.
class SourceCard : public QAbstractButton {
    Q_OBJECT

public:
    SourceCard(QString symbol, const QString& title, const QString& detail,
               QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_symbol;
};

} // namespace vantora
