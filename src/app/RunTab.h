#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace vantora {

// The sections of an app's page.
enum class RunTab {
    Plan,
    Keywords,
    Rankings,
    Competitors,
    Performance,
    Revenue,
};

// The section's title, which is also its stored raw value.
QString runTabTitle(RunTab tab);
// The section whose raw value the text is exactly; absent for any other text.
std::optional<RunTab> runTabFromRaw(const QString& raw);
// The five sections the sidebar and the View menu list, in their order (Revenue is not one).
QList<RunTab> listedRunTabs();

} // namespace vantora
