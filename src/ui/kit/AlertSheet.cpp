/*
 * Builds a window-modal dialog out of a title, a message and a row of push buttons, and remembers
 * which button closed it. Buttons go in through addButton(), which wires each click to accept() or
 * reject() by role; the default button then decides which one is drawn prominent, what Return
 * presses and where focus starts. The clicked button is stored before the dialog closes, so a
 * finished() handler can read the answer, while Escape leaves it null.
 */
#include "ui/kit/AlertSheet.h"

#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"

namespace vantora {

AlertSheet::AlertSheet(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent)
    , m_title(new HeadingLabel(title, TextStyle::headline, this))
    , m_message(new KitLabel(message, TextStyle::body, Palette::textSecondary(), this))
    , m_buttonRow(new QHBoxLayout()) {
    // Closing also deletes the sheet, so nothing may rely on its pointer past the finished()
    // handler.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // Window managers that show titles show the alert's; the sheet shows it itself either way.
    setWindowTitle(title);
    setAccessibleName(title);
    setAccessibleDescription(message);
    m_title->setObjectName(QStringLiteral("alertTitle"));
    m_title->setPixelFont(15, QFont::Bold);
    m_title->setWordWrap(true);
    m_message->setObjectName(QStringLiteral("alertMessage"));
    m_message->setWordWrap(true);
    // An empty message is hidden and takes no height, though the fixed spaces round it stay: 8 +
    // 20 = 28 pixels between title and buttons.
    m_message->setVisible(!message.isEmpty());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addWidget(m_message);
    layout->addSpacing(20);
    m_buttonRow->setSpacing(10);
    m_buttonRow->addStretch(1);
    layout->addLayout(m_buttonRow);
    // The sheet keeps to its layout's size hint, so it can't be resized by hand and it follows a
    // message changed later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Long messages wrap at a reading width instead of stretching the sheet.
    m_title->setFixedWidth(372);
    // With the 24 pixel side margins this makes the sheet 372 + 48 = 420 pixels wide, unless the
    // buttons need more.
    m_message->setFixedWidth(372);
}

AlertSheet* AlertSheet::confirmation(const QString& title, const QString& message,
                                     const QString& action, bool destructive, QWidget* parent) {
    auto* sheet = new AlertSheet(title, message, parent);
    PillButton* cancel = sheet->addButton(QStringLiteral("Cancel"), Role::cancel);
    // Only a sheet made here has an action for confirmed() to compare with the click.
    sheet->m_action = sheet->addButton(action, destructive ? Role::destructive : Role::action);
    // Return away from the buttons never destroys: a destructive confirmation keeps Cancel as
    // its default.
    sheet->setDefaultButton(destructive ? cancel : sheet->m_action);
    return sheet;
}

AlertSheet* AlertSheet::notice(const QString& title, const QString& message, QWidget* parent) {
    auto* sheet = new AlertSheet(title, message, parent);
    // OK takes the cancel role, so it closes through reject() and confirmed() stays false.
    sheet->setDefaultButton(sheet->addButton(QStringLiteral("OK"), Role::cancel));
    return sheet;
}

PillButton* AlertSheet::addButton(const QString& text, Role role) {
    auto* button = new PillButton(text, role == Role::destructive ? PillButton::Kind::destructive
                                                                  : PillButton::Kind::secondary,
                                  this);
    // Both lists grow together: restyleButtons() finds a button's role at the same index.
    m_buttons.append(button);
    m_roles.append(role);
    m_buttonRow->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this, button, role] {
        // Stored first, because accept() and reject() emit finished(), where the click is read.
        m_clicked = button;
        if (role == Role::cancel) {
            reject();
        } else {
            accept();
        }
    });
    restyleButtons();
    return button;
}

void AlertSheet::setDefaultButton(PillButton* button) {
    // A button not added through addButton(), or null, clears the default.
    m_default = m_buttons.contains(button) ? button : nullptr;
    // The dialog presses its default button on Return from anywhere in the sheet; a focused
    // button takes Return itself. No button is an automatic default, so with none set Return
    // does nothing.
    for (PillButton* each : std::as_const(m_buttons)) {
        each->setDefault(each == m_default);
    }
    restyleButtons();
}

void AlertSheet::restyleButtons() {
    for (int i = 0; i < m_buttons.size(); ++i) {
        // A destructive button keeps its danger colour even as the default.
        if (m_roles[i] == Role::destructive) {
            continue;
        }
        m_buttons[i]->setKind(m_buttons[i] == m_default ? PillButton::Kind::prominent
                                                        : PillButton::Kind::secondary);
    }
}

bool AlertSheet::confirmed() const {
    // The null check matters: in a notice dismissed with Escape both pointers are null and would
    // compare equal.
    return m_action != nullptr && m_clicked.data() == m_action;
}

QString AlertSheet::title() const {
    return m_title->text();
}

QString AlertSheet::message() const {
    return m_message->text();
}

void AlertSheet::setMessage(const QString& message) {
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    setAccessibleDescription(message);
}

void AlertSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surface().resolve(palette()));
}

void AlertSheet::connectNotify(const QMetaMethod& signal) {
    QDialog::connectNotify(signal);
    Q_ASSERT_X(signal != QMetaMethod::fromSignal(&QDialog::accepted) &&
                   signal != QMetaMethod::fromSignal(&QDialog::rejected),
               "AlertSheet", "an alert's answer is read in finished(), after it has closed");
}

void AlertSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus starts on the default button, so Space and Return agree; without one, on the last.
    PillButton* first = m_default ? m_default : (m_buttons.isEmpty() ? nullptr : m_buttons.last());
    if (first) {
        first->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace vantora
