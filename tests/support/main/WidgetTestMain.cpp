#include <QApplication>

#include <gtest/gtest.h>

#include "support/TestHome.h"

int main(int argc, char** argv) {
    vantora::test::prepareTestProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vantora::test::installTestHome();
    return RUN_ALL_TESTS();
}
