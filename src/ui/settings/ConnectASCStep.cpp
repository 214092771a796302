#include "ui/settings/ConnectASCStep.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "reports/ASCSession.h"
#include "ui/account/StepHeading.h"
#include "ui/account/WideButton.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/settings/KeyEntryForm.h"

namespace vantora {

namespace {

QWidget* connectStepInstruction(int number, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* badge = new KitLabel(QString::number(number), TextStyle::footnote,
                               hueColor(Hue::accent), row);
    badge->setPixelFont(11, QFont::DemiBold);
    badge->setFixedSize(18, 18);
    badge->setAlignment(Qt::AlignCenter);
    layout->addWidget(badge, 0, Qt::AlignTop);
    auto* words = new KitLabel(text, TextStyle::body, Palette::textPrimary(), row);
    words->setWordWrap(true);
    layout->addWidget(words, 1);
    return row;
}

} // namespace

ConnectASCStep::ConnectASCStep(ASCSession& asc, std::function<void()> connected,
                               std::function<void()> skip, QWidget* parent)
    : QWidget(parent)
    , m_asc(asc)
    , m_entry(new QWidget(this))
    , m_done(new QWidget(this))
    , m_form(new KeyEntryForm(asc, m_entry))
    , m_skip(new WideButton(QStringLiteral("Skip, I’ll add an app by link"),
                            WideButton::Kind::secondary, this))
    , m_continue(new WideButton(QStringLiteral("Continue"), WideButton::Kind::prominent, m_done)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 20);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(new StepHeading(QStringLiteral("Connect App Store Connect"),
                                      QStringLiteral("Vantora reads your live listings with a "
                                                     "team API key. The key stays in your "
                                                     "keyring."),
                                      this),
                      0, Qt::AlignHCenter);
    layout->addSpacing(18);

    auto* entry = new QHBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(24);
    auto* steps = new QVBoxLayout();
    steps->setSpacing(8);
    steps->addWidget(connectStepInstruction(
        1, QStringLiteral("In App Store Connect, open Users and Access, then Integrations."),
        m_entry));
    steps->addWidget(connectStepInstruction(
        2, QStringLiteral("Create a team key with the App Manager role and download it."),
        m_entry));
    steps->addWidget(connectStepInstruction(
        3, QStringLiteral("Drop the file here and copy the Issuer ID shown above the keys."),
        m_entry));
    steps->addStretch();
    entry->addLayout(steps, 2);
    entry->addWidget(m_form, 3);
    layout->addWidget(m_entry);

    auto* done = new QVBoxLayout(m_done);
    done->setSpacing(16);
    done->addWidget(new KitLabel(QStringLiteral("App Store Connect is connected"),
                                 TextStyle::headline, hueColor(Hue::success), m_done),
                    0, Qt::AlignHCenter);
    m_continue->setFixedWidth(240);
    done->addWidget(m_continue, 0, Qt::AlignHCenter);
    layout->addWidget(m_done);
    layout->addSpacing(16);
    m_skip->setFixedWidth(300);
    layout->addWidget(m_skip, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_continue->bindReturn(m_done);

    connect(m_continue, &QAbstractButton::clicked, this, [connected] {
        if (connected) {
            connected();
        }
    });
    connect(m_form, &KeyEntryForm::connected, this, &ConnectASCStep::refresh);
    connect(m_skip, &QAbstractButton::clicked, this, [skip = std::move(skip)] {
        if (skip) {
            skip();
        }
    });
    connect(m_form, &KeyEntryForm::workingChanged, this, &ConnectASCStep::refresh);
    connect(&m_asc, &ASCSession::changed, this, &ConnectASCStep::refresh);
    refresh();
}

void ConnectASCStep::refresh() {
    const bool isConnected = m_asc.isConnected();
    m_entry->setVisible(!isConnected);
    m_done->setVisible(isConnected);
    m_skip->setEnabled(!m_form->isWorking());
}

} // namespace vantora
