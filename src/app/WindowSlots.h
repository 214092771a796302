#pragma once

#include <QList>

namespace vantora {

class UserDefaults;

// Which numbered slots of kept window values belong to open main windows, so that the windows
// open at quitting come back at the next start and a window opened anew starts empty.
class WindowSlots {
public:
    explicit WindowSlots(UserDefaults& defaults);

    // The slots of the windows open when the program last ran; the first slot when none are.
    QList<int> restored() const;
    // The lowest slot no open window uses, with any values a closed window left in it dropped.
    int claimFresh(const QList<int>& inUse);
    // Remembers the slots of the windows open now.
    void record(const QList<int>& open);
    // A window the user closed while others stay: its values go with it.
    void release(int slot);

private:
    UserDefaults& m_defaults;
};

} // namespace vantora
