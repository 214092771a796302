#pragma once

#include <functional>

#include <QWidget>

namespace vantora {

class PillButton;

// Stands in for a Plan whose run's listing cannot be read; its one way on is a new analysis.
class NoListingView : public QWidget {
    Q_OBJECT

public:
    NoListingView(const QString& storefront, std::function<void()> findKeywords,
                  QWidget* parent = nullptr);

    // Find Keywords waits, disabled, while any analysis runs.
    void setBusy(bool busy);
    PillButton* findButton() const { return m_find; }

private:
    PillButton* m_find;
};

} // namespace vantora
