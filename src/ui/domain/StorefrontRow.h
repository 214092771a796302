#pragma once

#include <optional>

#include <QAbstractButton>

#include "model/Storefront.h"

namespace vantora {

// One storefront of the picker's list: flag, name, the suggestion's note and a checkmark on
// the selected one; the row Return would choose is filled with the accent colour.
class StorefrontRow : public QAbstractButton {
    Q_OBJECT

public:
    StorefrontRow(Storefront store, std::optional<QString> note, bool isSelected,
                  bool isFirstMatch, QWidget* parent = nullptr);

    const Storefront& store() const { return m_store; }
    const std::optional<QString>& note() const { return m_note; }
    bool isSelected() const { return m_isSelected; }
    bool isFirstMatch() const { return m_isFirstMatch; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Storefront m_store;
    std::optional<QString> m_note;
    bool m_isSelected;
    bool m_isFirstMatch;
    bool m_hovering = false;
};

} // namespace vantora
