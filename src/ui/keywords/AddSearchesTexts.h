#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

class AnalysisRun;

// What the Add Searches sheet makes of the typed text, apart from any widget.
struct AddSearchesPlan {
    // Every clean search typed, in typing order.
    QStringList parsed;
    // Those the run already holds.
    qsizetype held = 0;
    // New ones beyond the first twenty.
    bool capped = false;
    // What Add judges: the first twenty new ones.
    QStringList toAdd;

    static constexpr qsizetype limit = 20;

    static AddSearchesPlan of(const QString& text, const AnalysisRun& run);

    // The hint under the field.
    QString hint() const;
    // "Add Search" or "Add 3 Searches".
    QString addTitle() const;
};

// What the sheet says when some searches could not be judged.
QString addSearchesProblem(qsizetype added, const QStringList& failed);

// The sheet's explanation for the app's brand in the storefront.
QString addSearchesExplanation(const QString& brand, const QString& storefront);

} // namespace vantora
