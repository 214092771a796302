#pragma once

#include <memory>
#include <optional>

#include <QStringList>
#include <QUuid>
#include <QWidget>

#include "ui/keywords/KeywordDetailContent.h"
#include "ui/keywords/KeywordFieldMemo.h"
#include "app/ScreenContext.h"

class QVBoxLayout;

namespace vantora {

class AnalysisRun;
class ContentSlot;
class RunRows;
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
    std::optional<QUuid> shownId() const;
    // What the pane shows for its search; none for an empty state.
    const std::optional<KeywordDetailContent>& shown() const { return m_shown; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // One place per part of the column, so that a change rebuilds only its own part.
    struct Parts {
        ContentSlot* header = nullptr;
        ContentSlot* why = nullptr;
        ContentSlot* popularity = nullptr;
        ContentSlot* hardness = nullptr;
        ContentSlot* words = nullptr;
        ContentSlot* top = nullptr;
        ContentSlot* origins = nullptr;
    };

    void refresh();
    void showEmpty(const QString& title, const QString& message, const QString& symbol);
    void showContent(const KeywordDetailContent& content);
    // Asks the app-facts store for the top apps' facts when the pane is on screen and the ids
    // differ from those last asked for.
    void requestAppFacts();

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    std::shared_ptr<RunRows> m_rows;
    QVBoxLayout* m_column;
    Parts m_parts;
    QString m_emptyTitle;
    std::optional<KeywordDetailContent> m_shown;
    std::optional<QStringList> m_askedIds;
    // The run's keyword field, packed again only when what it packs changes.
    KeywordFieldMemo m_field;
};

} // namespace vantora
