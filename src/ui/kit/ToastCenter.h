#pragma once

#include <optional>

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "platform/Observable.h"

class QWidget;

namespace vantora {

class MotionPreference;

// Replaces the pasteboard with the text, as plain text.
void copyToPasteboard(const QString& text);

// The one transient confirmation of a window: a message that hides itself 1.2 seconds after the
// last show. Lives on the user-interface thread; its hiding waits on the program's clock.
class ToastCenter : public Observable {
    Q_OBJECT

public:
    explicit ToastCenter(QObject* parent = nullptr);
    ~ToastCenter() override;

    const std::optional<QString>& message() const { return m_message; }
    qint64 generation() const { return m_generation; }

    // Shows the text at once; a later show owns the hiding.
    void show(const QString& text);

    // The centre of the widget's window, made with its overlay on first use.
    static ToastCenter* of(QWidget* widget);

    // Where the toast learns whether to scale as it comes and goes; without one it asks the
    // environment.
    void setMotionPreference(const MotionPreference* motion) { m_motion = motion; }
    bool reduceMotion() const;

    static constexpr double seconds = 1.2;

private:
    void hideIfCurrent(qint64 generation);
    static QCoro::Task<void> hideLater(QPointer<ToastCenter> center, qint64 generation,
                                       CancellationToken token);

    std::optional<QString> m_message;
    qint64 m_generation = 0;
    CancellationToken m_token;
    const MotionPreference* m_motion = nullptr;
};

} // namespace vantora
