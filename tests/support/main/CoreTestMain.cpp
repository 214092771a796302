#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/TestHome.h"

int main(int argc, char** argv) {
    vantora::test::prepareTestProcess();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vantora::test::installTestHome();
    return RUN_ALL_TESTS();
}
