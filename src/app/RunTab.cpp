/*
 * Maps the sections of an app's page to their titles and back, and gives the order in which they
 * are listed.
 */
#include "app/RunTab.h"

namespace vantora {

QString runTabTitle(RunTab tab) {
    switch (tab) {
    case RunTab::Plan:
        return QStringLiteral("Plan");
    case RunTab::Keywords:
        return QStringLiteral("Keywords");
    case RunTab::Rankings:
        return QStringLiteral("Rankings");
    case RunTab::Competitors:
        return QStringLiteral("Competitors");
    case RunTab::Performance:
        return QStringLiteral("Performance");
    case RunTab::Revenue:
        return QStringLiteral("Revenue");
    }
    return {};
}

std::optional<RunTab> runTabFromRaw(const QString& raw) {
    // Compares against the titles themselves, so the two directions cannot drift apart, though a
    // new section has to be added to this list to be found. Revenue is recognised here even though
    // listedRunTabs leaves it out.
    for (RunTab tab : {RunTab::Plan, RunTab::Keywords, RunTab::Rankings, RunTab::Competitors,
                       RunTab::Performance, RunTab::Revenue}) {
        if (runTabTitle(tab) == raw) {
            return tab;
        }
    }
    return std::nullopt;
}

QList<RunTab> listedRunTabs() {
    return {RunTab::Plan, RunTab::Keywords, RunTab::Rankings, RunTab::Competitors,
            RunTab::Performance};
}

} // namespace vantora
