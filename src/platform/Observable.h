#pragma once

#include <utility>

#include <QObject>

namespace vantora {

// The base of every session and store that views watch: changed() follows each real change of
// its state, and a batch of changes made under one BatchGuard is told once, when the outermost
// guard ends.
class Observable : public QObject {
    Q_OBJECT

public:
    explicit Observable(QObject* parent = nullptr);
    ~Observable() override;

    // Holds back changed() while it lives; on leaving the outermost guard, one changed() is
    // emitted if anything changed under it.
    class BatchGuard {
    public:
        explicit BatchGuard(Observable& observable);
        ~BatchGuard();
        BatchGuard(const BatchGuard&) = delete;
        BatchGuard& operator=(const BatchGuard&) = delete;

    private:
        Observable& m_observable;
    };

signals:
    void changed();

protected:
    // Stores value and tells observers when it differs from what member holds.
    template<typename T, typename V>
    bool setIfChanged(T& member, V&& value) {
        if (member == value) {
            return false;
        }
        member = std::forward<V>(value);
        notifyChanged();
        return true;
    }

    // Emits changed() now, or once at the end of the current batch.
    void notifyChanged();

private:
    int m_batchDepth = 0;
    bool m_changedInBatch = false;
};

} // namespace vantora
