#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace vantora {

class AnalysisSession;
class KitLabel;
class UserDefaults;

// The Analysis tab: how many keywords, candidates and competitors a run keeps, how fast it asks
// the App Store and the classifier, whether it reads top results, and clearing the Apple cache.
// Each control shows the stored value as it is and writes only when the user changes it.
class AnalysisSettingsPage : public QWidget {
    Q_OBJECT

public:
    AnalysisSettingsPage(UserDefaults& defaults, AnalysisSession& analysis,
                         QWidget* parent = nullptr);

    // The number shown in the row of the key.
    QString shownValue(const QString& key) const;
    // Presses the row's stepper up (+1) or down (-1).
    void step(const QString& key, int direction);
    // Whether the row's stepper can go up (+1) or down (-1) from the stored value.
    bool canStep(const QString& key, int direction) const;

private:
    void refresh();

    // The two buttons that step a row's value down and up.
    struct Steppers {
        QAbstractButton* down = nullptr;
        QAbstractButton* up = nullptr;
    };

    UserDefaults& m_defaults;
    QList<KitLabel*> m_values;
    QList<Steppers> m_steppers;
    QAbstractButton* m_topResults;
};

} // namespace vantora
