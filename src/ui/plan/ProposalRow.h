#pragma once

#include <QWidget>

namespace vantora {

class PillButton;

// One ready-made subtitle: its length, the searches it covers, Apply (or Applied) and Copy.
class ProposalRow : public QWidget {
    Q_OBJECT

public:
    ProposalRow(const QString& text, const QString& covers, int limit, bool isApplied,
                QWidget* parent = nullptr);

signals:
    // Apply, or Applied to take it back.
    void applyClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_applied;
    PillButton* m_apply;
    PillButton* m_copy;
};

} // namespace vantora
