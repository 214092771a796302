#pragma once

#include <QList>

#include "plan/WeakFitItem.h"
#include "ui/kit/CardFrame.h"

class QGridLayout;
class QVBoxLayout;

namespace vantora {

// The searches unlikely to bring the right people, each with its reason; says so when there are
// none. Kept on the page; new items rebuild its tiles.
class WeakFitCard : public CardFrame {
    Q_OBJECT

public:
    explicit WeakFitCard(QWidget* parent = nullptr);
    void setItems(const QList<WeakFitItem>& items);

private:
    QList<WeakFitItem> m_items;
    bool m_hasItems = false;
    QVBoxLayout* m_body;
};

} // namespace vantora
