#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace vantora {

class KitLabel;
struct MotionToken;

// An error sentence after a warning symbol in the danger colour; takes no room while there is
// none. The sentence is shown as plain text, whatever it holds.
class ErrorLine : public QWidget {
    Q_OBJECT

public:
    explicit ErrorLine(QWidget* parent = nullptr);

    // Shows the sentence, or none, at once; a fade already heading there runs on.
    void setText(const std::optional<QString>& text);
    // The same, but a line that comes or goes fades in or out with the motion; a line that goes
    // keeps its room and its last sentence until it has faded.
    void setText(const std::optional<QString>& text, const MotionToken& fade);
    QString text() const;
    // Whether a sentence is shown, or is fading in; false while one fades out.
    bool isShowing() const { return m_showing; }
    QVariantAnimation* fadeMotion() const { return m_fade; }

private:
    void settle();

    KitLabel* m_text;
    QVariantAnimation* m_fade;
    QPointer<QGraphicsOpacityEffect> m_opacity;
    bool m_showing = false;
};

} // namespace vantora
