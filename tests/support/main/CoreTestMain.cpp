/*
 * Runs the GoogleTest suite under a QCoreApplication, with the test home installed before the
 * first test, and returns the suite's result.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/TestHome.h"
#include "support/ProcessEnd.h"

int main(int argc, char** argv) {
    vantora::test::prepareTestProcess();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vantora::test::installTestHome();
    const int failed = RUN_ALL_TESTS();
    vantora::test::endTestProcess();
    return failed;
}
