#pragma once

#include <QObject>

namespace vantora {

class AnalysisSession;
class Observable;

// Tells once at the next turn of the event loop, however often it was asked for in this one,
// so that a burst of changes makes one redraw. Nothing is told once it is gone, so a view may
// hold one as a member.
class NextTurn : public QObject {
    Q_OBJECT

public:
    explicit NextTurn(QObject* parent = nullptr);
    // One that `owner` holds (as its child) and whose `run` it calls at each turn that comes.
    template<typename Owner>
    NextTurn(Owner* owner, void (Owner::*run)())
        : NextTurn(owner) {
        connect(this, &NextTurn::due, owner, run);
    }

    void request();
    // Requests a run whenever the observable changes.
    void follow(const Observable& observable);
    // Follows the stores a keyword figure is read from: ranks, top results, popularity and
    // app facts.
    void followStores(const AnalysisSession& session);

signals:
    // The turn asked for has come.
    void due();

private:
    bool m_queued = false;
};

} // namespace vantora
