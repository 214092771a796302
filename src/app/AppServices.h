#pragma once

#include <memory>

#include <QString>

namespace vantora {

class ModelContainer;
class MotionPreference;

// The long-lived objects of one running program: the store and, beside it, the sessions the
// windows share. The program owns exactly one and hands it to each view by constructor, so no
// view reaches for a global.
class AppServices {
public:
    // Opens the store at the given file; throws the store's Error when it cannot be opened.
    explicit AppServices(const QString& storeFile);
    // Over a store that is already open (tests use one in memory).
    explicit AppServices(std::unique_ptr<ModelContainer> store);
    ~AppServices();

    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The file the program keeps its store in, under Application Support.
    static QString defaultStoreFile();

    ModelContainer& store() const { return *m_store; }
    // Whether views animate fully or with reduced motion; read from the environment at start.
    MotionPreference& motion() const { return *m_motion; }

private:
    std::unique_ptr<ModelContainer> m_store;
    std::unique_ptr<MotionPreference> m_motion;
};

} // namespace vantora
