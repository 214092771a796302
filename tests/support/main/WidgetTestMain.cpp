#include <QApplication>

#include <gtest/gtest.h>

#include "support/TestHome.h"
#include "ui/kit/KitStyle.h"

int main(int argc, char** argv) {
    vantora::test::prepareTestProcess();
    QApplication app(argc, argv);
    // Widgets are measured and drawn in the program's own style.
    vantora::applyKitStyle();
    ::testing::InitGoogleTest(&argc, argv);
    vantora::test::installTestHome();
    return RUN_ALL_TESTS();
}
