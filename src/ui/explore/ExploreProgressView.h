#pragma once

#include <QWidget>

#include "ui/kit/ProgressChecklist.h"

namespace vantora {

class ExploreSession;

// The Explore section while an exploration runs: its three steps, status, counts and a way to
// stop it, all read from the session on every change.
class ExploreProgressView : public QWidget {
    Q_OBJECT

public:
    explicit ExploreProgressView(ExploreSession& explore, QWidget* parent = nullptr);

    // What the checklist shows for the session as it stands.
    static ProgressChecklist::Progress progress(const ExploreSession& explore);
    ProgressChecklist* checklist() const { return m_checklist; }

private:
    ExploreSession& m_explore;
    ProgressChecklist* m_checklist;
};

} // namespace vantora
