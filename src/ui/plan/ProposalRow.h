#pragma once

#include <functional>

#include <QWidget>

namespace vantora {

class PillButton;

// One ready-made subtitle: its length, the searches it covers, Apply (or Applied) and Copy.
class ProposalRow : public QWidget {
    Q_OBJECT

public:
    ProposalRow(const QString& text, const QString& covers, int limit, bool isApplied,
                std::function<void()> apply, QWidget* parent = nullptr);

    PillButton* applyButton() const { return m_apply; }
    PillButton* copyButton() const { return m_copy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_applied;
    PillButton* m_apply;
    PillButton* m_copy;
};

} // namespace vantora
