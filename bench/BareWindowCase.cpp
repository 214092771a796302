/*
 * Fills a table model, opens it in a plain main window, scrolls it with driven input and prints
 * what that cost. One LoopWatch spans both the opening and the scrolling. The memory and processor
 * baselines are read after the model is filled, so the figures leave out the making of its data.
 */
#include "BareWindowCase.h"

#include <cstdio>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

#include "BenchSupport.h"
#include "LoopWatch.h"
#include "WindowDriver.h"
#include "WindowInput.h"

namespace vantora::bench {

int runBareWindowCase(int argc, char** argv) {
    QApplication application(argc, argv);
    QStandardItemModel model(5'000, 8);
    model.setHorizontalHeaderLabels({QStringLiteral("Search"), QStringLiteral("Rank"),
                                     QStringLiteral("Change"), QStringLiteral("Popularity"),
                                     QStringLiteral("Difficulty"), QStringLiteral("Chance"),
                                     QStringLiteral("Fit"), QStringLiteral("Checked")});
    for (int row = 0; row < model.rowCount(); ++row) {
        // The model takes ownership of its items, so nothing here deletes them.
        model.setItem(row, 0, new QStandardItem(QStringLiteral("rain sleep %1").arg(row)));
        for (int column = 1; column < model.columnCount(); ++column) {
            model.setItem(row, column, new QStandardItem(QString::number((row * 7 + column * 13) % 100)));
        }
    }
    LoopWatch watch;
    const qint64 residentBefore = statusBytes("VmRSS:");
    const double processorBefore = processorSeconds();
    // Declared after the model, so the window and its table are destroyed while the model still
    // exists.
    QMainWindow window;
    auto* table = new QTableView(&window);
    table->setModel(&model);
    table->verticalHeader()->hide();
    window.setCentralWidget(table);
    openAndWatchFirstSeconds(window, watch);
    // windowHandle() is null until the native window has been created, so this has to follow the
    // opening.
    WindowInput input(window.windowHandle());
    WindowDriver driver(watch, input, &window);
    // Drops the turns spent opening the window, which would otherwise count as scrolling.
    watch.resetLongest();
    driver.scrollWhileArriving(15);
    printFigure(QStringLiteral("02 longest turn while driven, ms"),
                std::max(watch.longestTurn(), driver.slowestTurn()));
    printFigure(QStringLiteral("02 most work in a turn while driven, ms"), watch.mostWork());
    printFigure(QStringLiteral("90 user+sys, s"), processorSeconds() - processorBefore);
    printFigure(QStringLiteral("91 resident memory growth, MiB"),
                mebibytes(statusBytes("VmRSS:") - residentBefore));
    std::printf("measured\n");
    std::fflush(stdout);
    return 0;
}

} // namespace vantora::bench
