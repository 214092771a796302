#include <QApplication>

#include <gtest/gtest.h>

#include "support/TestHome.h"
#include "support/ProcessEnd.h"
#include "support/ui/KeptServices.h"
#include "ui/kit/KitStyle.h"

int main(int argc, char** argv) {
    vantora::test::prepareTestProcess();
    QApplication app(argc, argv);
    // Widgets are measured and drawn in the program's own style.
    vantora::applyKitStyle();
    ::testing::InitGoogleTest(&argc, argv);
    vantora::test::installTestHome();
    const int failed = RUN_ALL_TESTS();
    // Services kept past their tests end while the application object still runs, so that
    // none of their threads is left running when the program ends.
    vantora::test::endKeptServices();
    vantora::test::endTestProcess();
    return failed;
}
