#include <gtest/gtest.h>

#include "support/TestHome.h"
#include "ui/kit/KitStyle.h"
#include "ui/shell/Application.h"

int main(int argc, char** argv) {
    vantora::test::prepareTestProcess();
    // The program's own application object, so that events are handled as in the program.
    vantora::Application app(argc, argv);
    // Widgets are measured and drawn in the program's own style.
    vantora::applyKitStyle();
    ::testing::InitGoogleTest(&argc, argv);
    vantora::test::installTestHome();
    return RUN_ALL_TESTS();
}
