#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "platform/WorkerPool.h"
#include "support/TestHome.h"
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
    // Work a test left on the workers ends while the application object is still there, as at
    // the program's own end.
    vantora::workerPool()->clear();
    vantora::workerPool()->waitForDone();
    return failed;
}
