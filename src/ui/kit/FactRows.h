#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

namespace vantora {

// A boxed list of label and value rows divided by hairlines.
class FactRows : public QWidget {
    Q_OBJECT

public:
    explicit FactRows(const QList<QPair<QString, QString>>& rows, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_empty;
};

} // namespace vantora
