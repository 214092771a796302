#pragma once

#include <memory>

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace vantora {

class KitLabel;
class PillButton;
class TrackedApp;

// Stands in for a Plan when the app has no analysis in its storefront: what an analysis makes,
// the storefronts that already have plans, and Find Keywords (or Sign In when signed out).
class NoPlanView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QStringList otherStorefronts;
        bool canFindKeywords = false;
        bool isBusy = false;

        bool operator==(const Inputs& other) const = default;
    };

    explicit NoPlanView(std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    KitLabel* titleLabel() const { return m_title; }
    KitLabel* explanationLabel() const { return m_explanation; }

signals:
    void findKeywordsRequested();
    void signInRequested();

private:
    void rebuildLower();

    std::shared_ptr<TrackedApp> m_app;
    Inputs m_inputs;
    bool m_hasInputs = false;
    KitLabel* m_title;
    KitLabel* m_explanation;
    QVBoxLayout* m_lower;
};

} // namespace vantora
