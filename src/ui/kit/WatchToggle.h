#pragma once

#include <QString>
#include <QWidget>

namespace vantora {

class MiniSpinner;
class PillButton;

// Whether another developer's app is watched, with one press to start watching it, and, once
// watched, a way to open its page or stop watching it. Its owner says what is so and does what
// the control asks for.
class WatchToggle : public QWidget {
    Q_OBJECT

public:
    enum class Style { row, inspector };

    // `key` names the app to its owner, as "id|storefront".
    WatchToggle(QString key, Style style, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    void setWatched(bool watched);
    // While adding, the Watch button waits beside a spinner and takes no press.
    void setAdding(bool adding);
    bool isAdding() const { return m_adding; }
    // The watched form's menu (inspector style).
    void showMenu();

signals:
    // "Watch" was pressed.
    void watchRequested();
    // The watched app's page is asked for: "Watching" in a row, or the menu's "Open in Watch".
    void openRequested();
    // The menu's "Stop Watching…" was chosen.
    void stopRequested();

private:
    void refresh();
    void press();

    QString m_key;
    Style m_style;
    bool m_watched = false;
    bool m_adding = false;
    PillButton* m_watchButton;
    MiniSpinner* m_spinner;
    PillButton* m_watchingButton;
};

} // namespace vantora
