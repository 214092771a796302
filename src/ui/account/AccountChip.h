#pragma once

#include <QAbstractButton>

class QGraphicsOpacityEffect;

namespace vantora {

class HoverFade;

class AccountAvatar;
class AccountSession;
class KitLabel;
class SymbolGlyph;

// Who is signed in, for the sidebar: the avatar and the address; a click opens the settings on
// the Account tab.
class AccountChip : public QAbstractButton {
    Q_OBJECT

public:
    explicit AccountChip(AccountSession& account, QWidget* parent = nullptr);

    QString shownText() const;

signals:
    // Clicked, once the Account tab is asked for: the owner shows the settings window.
    void settingsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();

    AccountSession& m_account;
    AccountAvatar* m_avatar;
    KitLabel* m_text;
    SymbolGlyph* m_gear;
    QString m_fullText;
    HoverFade* m_fade;
    QGraphicsOpacityEffect* m_gearFade;
};

} // namespace vantora
