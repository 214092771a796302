#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "platform/WorkerPool.h"
#include "support/TestHome.h"

int main(int argc, char** argv) {
    vantora::test::prepareTestProcess();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vantora::test::installTestHome();
    const int failed = RUN_ALL_TESTS();
    // Work a test left on the workers ends while the application object is still there, as at
    // the program's own end; a pool thread still starting at exit is otherwise never freed.
    vantora::workerPool()->clear();
    vantora::workerPool()->waitForDone();
    return failed;
}
