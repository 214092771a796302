#pragma once

#include <memory>
#include <optional>

#include <QUuid>
#include <QWidget>

#include "ui/shell/ScreenContext.h"

class QVBoxLayout;

namespace vantora {

class AnalysisRun;
class TrackedApp;

// The inspector beside the Keywords table: for the one selected search, why it landed in its
// group, how popular and hard it is, where its words go and who ranks for it; an empty state
// for no search or several.
class KeywordDetailPane : public QWidget {
    Q_OBJECT

public:
    KeywordDetailPane(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                      std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    // The id of the search shown, none for an empty state.
    const std::optional<QUuid>& shownId() const { return m_shownId; }

private:
    void refresh();

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    QVBoxLayout* m_column;
    QString m_shownKey;
    std::optional<QUuid> m_shownId;
};

} // namespace vantora
