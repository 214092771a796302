#pragma once

#include <memory>

#include <QWidget>

#include "ui/account/SignInPanel.h"

class QPainter;
class QVariantAnimation;

namespace vantora {

class RoundedClip;

// What a window shows while nobody is signed in: a backdrop with one card that holds the
// sign-in panel for a flow of the gate's own, made when the gate first shows.
class AccountGate : public QWidget {
    Q_OBJECT

public:
    explicit AccountGate(ScreenContext context, QWidget* parent = nullptr);

    const std::shared_ptr<SignInFlow>& flow() const { return m_flow; }
    SignInPanel* panel() const { return m_panel; }
    // The card, clipped to its rounded rectangle, its border and its shadow.
    QWidget* card() const { return m_card; }
    // Brings the card in, now if the gate is on screen, else when it shows: it grows from 98 %
    // about its centre while it fades in, with the state-change spring or, under reduced
    // motion, the short ease. Asked when the gate takes the place of the signed-in window; a
    // gate a window opens on shows its card at once.
    void bringCardIn();
    QVariantAnimation* cardMotion() const { return m_cardMotion; }

signals:
    // The panel's last step asked for the first app, from the source, with a dropped link.
    void addAppRequested(AddAppSource source, const std::optional<QString>& link);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeFlow();
    void showCard(double progress);
    // The backdrop with its glow and the card's shadow, all that lies behind the card.
    void paintBackdrop(QPainter& painter, bool dark) const;

    ScreenContext m_context;
    std::shared_ptr<SignInFlow> m_flow;
    SignInPanel* m_panel = nullptr;
    QWidget* m_card;
    RoundedClip* m_clip;
    QVariantAnimation* m_cardMotion;
    // How far the card has come in: 0 unseen at 98 %, 1 in place.
    double m_cardShown = 1;
    // Asked to come in and not on screen yet.
    bool m_cardComesIn = false;
};

} // namespace vantora
