#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantora::test {

// Gives every test its own empty HOME and XDG folders, so no test reads the user's files or
// another test's. Installed by the test mains; path() is the current test's home.
class TestHome : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;

    static QString path();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Sets the process-wide environment every test expects (time zone, offscreen platform, every
// outside service on a refusing local port); call before the Qt application object exists.
void prepareTestProcess();

// Registers TestHome with GoogleTest.
void installTestHome();

} // namespace vantora::test
