#pragma once

#include <memory>

#include <QObject>

namespace vantora {

class AppServices;
class RunRows;

// Starts reading the run the first restored window opens on as the program starts, so that the
// store is read and the rows scored on workers while the window waits for the keyring's answer
// and is built; the window's own view joins that read. The rows are held until the first
// window's screen is whole, by when the view holds them itself. A keyring that answers that
// nobody is signed in (the window then opens on the sign-in gate) stops the read, and nothing
// of it is kept.
class FirstScreenRead : public QObject {
    Q_OBJECT

public:
    explicit FirstScreenRead(AppServices& services, QObject* parent = nullptr);
    ~FirstScreenRead() override;

    // Whether a read was started and is still held.
    bool holdsRead() const { return m_rows != nullptr; }
    // Lets go of the read: the window's view holds it now, or no window opened on it.
    void release();

private:
    void followAccount();

    AppServices& m_services;
    std::shared_ptr<RunRows> m_rows;
};

} // namespace vantora
