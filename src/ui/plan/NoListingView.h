#pragma once

#include <QWidget>

namespace vantora {

class PillButton;

// Stands in for a Plan whose run's listing cannot be read; its one way on is a new analysis.
class NoListingView : public QWidget {
    Q_OBJECT

public:
    explicit NoListingView(const QString& storefront, QWidget* parent = nullptr);

    // Find Keywords waits, disabled, while any analysis runs.
    void setBusy(bool busy);

signals:
    void findKeywordsRequested();

private:
    PillButton* m_find;
};

} // namespace vantora
