/*
 * Asks for the number of the next version, offered as patch or minor or typed by hand, and
 * requests its creation. The choice, the typed text, the last failure and the creating flag form
 * the state, and refresh() derives the cards, the error line and the button from it after a
 * change. submit() emits createRequested and blocks further requests until finishCreating()
 * reports the outcome, which closes the sheet or shows the failure. chosenVersion() and
 * customError() work from their arguments alone and serve both refresh() and submit(), so the
 * button and the request follow the same rules.
 */
#include "ui/publish/CreateVersionSheet.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/TextForms.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/OptionCardFrame.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/publish/VersionNumbers.h"

namespace vantora {

namespace {

// The round mark of a choice: a ring, filled in the accent colour while chosen.
class VersionRadio : public QWidget {
public:
    explicit VersionRadio(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(16, 16);
    }
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const QColor colour = (m_chosen ? hueSolid(Hue::accent) : Palette::textTertiary())
                                  .resolve(palette());
        painter.setPen(QPen(colour, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        if (m_chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            // The widget is 16 wide, the ring 13 and this dot 7, which leaves a gap between dot
            // and ring.
            painter.drawEllipse(ring.adjusted(3, 3, -3, -3));
        }
    }

private:
    bool m_chosen = false;
};

} // namespace

CreateVersionSheet::CreateVersionSheet(QString appName, QString liveVersion, QWidget* parent)
    : QDialog(parent)
    , m_appName(std::move(appName))
    , m_liveVersion(std::move(liveVersion)) {
    setWindowTitle(QStringLiteral("Create a version to write to"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(520);
    setAutoFillBackground(true);
    const std::optional<VersionNumbers::NextVersions> next =
        VersionNumbers::nextVersions(m_liveVersion);
    // Without computed numbers there are no Patch and Minor cards, so the choice has to start on
    // the one card that exists.
    if (!next) {
        m_choice = Choice::custom;
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(16);

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    if (SymbolProvider::has(QStringLiteral("shippingbox"))) {
        header->addWidget(
            new SymbolGlyph(QStringLiteral("shippingbox"), 22, hueSolid(Hue::accent), this));
    }
    header->addWidget(new KitLabel(QStringLiteral("Create a version to write to"),
                                   TextStyle::largeTitle, Palette::textPrimary(), this));
    header->addStretch(1);
    body->addLayout(header);

    auto* explain = new KitLabel(explanation(m_appName, m_liveVersion), TextStyle::body,
                                 Palette::textSecondary(), this);
    explain->setWordWrap(true);
    body->addWidget(explain);

    auto* choices = new QVBoxLayout();
    choices->setSpacing(8);
    // A button group is exclusive by default: checking one card unchecks the one before it.
    auto* group = new QButtonGroup(this);
    // Captures by reference because it runs only inside this constructor. The click handler in it
    // outlives the call and therefore copies the choice.
    const auto addRow = [&](Choice choice, const QString& title, const QString& subtitle,
                            const QString& number) {
        auto* row = new OptionCardFrame(this);
        row->setCursor(Qt::PointingHandCursor);
        group->addButton(row);
        connect(row, &QAbstractButton::clicked, this, [this, choice] { select(choice); });
        // refresh() reads this back to find the card that belongs to m_choice.
        row->setProperty("choice", static_cast<int>(choice));
        row->setAccessibleName(title + QStringLiteral(", version ") + number);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 12, 12, 12);
        line->setSpacing(12);
        auto* radio = new VersionRadio(row);
        radio->setObjectName(QStringLiteral("radio"));
        line->addWidget(radio);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* titleLabel = new KitLabel(title, TextStyle::body, Palette::textPrimary(), row);
        titleLabel->setPixelFont(13, QFont::Medium);
        texts->addWidget(titleLabel);
        texts->addWidget(new KitLabel(subtitle, TextStyle::footnote, Palette::textSecondary(), row));
        line->addLayout(texts);
        line->addStretch(1);
        auto* value = new KitLabel(number, TextStyle::callout, Palette::textPrimary(), row);
        value->setPixelFont(15, QFont::DemiBold);
        line->addWidget(value);
        choices->addWidget(row);
        m_rows.append(row);
    };
    if (next) {
        addRow(Choice::patch, QStringLiteral("Patch"), QStringLiteral("For fixes and small changes"),
               next->patch);
        addRow(Choice::minor, QStringLiteral("Minor"), QStringLiteral("For new features"),
               next->minor);
    }
    // Built apart from addRow() because it carries an input field where the others show a number.
    auto* customRow = new OptionCardFrame(this);
    customRow->setCursor(Qt::PointingHandCursor);
    group->addButton(customRow);
    // m_custom is assigned further down; the handler runs on a click, when the field exists.
    connect(customRow, &QAbstractButton::clicked, this, [this] {
        select(Choice::custom);
        m_custom->setFocus();
    });
    customRow->setProperty("choice", static_cast<int>(Choice::custom));
    auto* customLine = new QHBoxLayout(customRow);
    customLine->setContentsMargins(12, 12, 12, 12);
    customLine->setSpacing(12);
    auto* radio = new VersionRadio(customRow);
    radio->setObjectName(QStringLiteral("radio"));
    customLine->addWidget(radio);
    auto* other = new KitLabel(QStringLiteral("Other"), TextStyle::body, Palette::textPrimary(),
                               customRow);
    other->setPixelFont(13, QFont::Medium);
    customLine->addWidget(other);
    customLine->addStretch(1);
    m_custom = new QLineEdit(customRow);
    m_custom->setPlaceholderText(QStringLiteral("e.g. 2.0"));
    m_custom->setAccessibleName(QStringLiteral("Other version"));
    m_custom->setFixedWidth(120);
    m_custom->installEventFilter(this);
    // textEdited reports the user's changes, not setText(). Emptying the field leaves the choice
    // as it is, but still refreshes so that the button is disabled.
    connect(m_custom, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty()) {
            m_choice = Choice::custom;
        }
        refresh();
    });
    customLine->addWidget(m_custom);
    choices->addWidget(customRow);
    m_rows.append(customRow);
    body->addLayout(choices);

    // Stays empty until refresh() puts an error line in it, which holds the line's place between
    // the choices and the footnote.
    m_errorBox = new QVBoxLayout();
    body->addLayout(m_errorBox);

    auto* footnote = new KitLabel(
        QStringLiteral("Vantora creates the iOS version in App Store Connect, ready for your next "
                       "build. Nothing is submitted for review, and the live version doesn't "
                       "change."),
        TextStyle::footnote, Palette::textTertiary(), this);
    footnote->setWordWrap(true);
    body->addWidget(footnote);
    outer->addLayout(body);

    auto* trailing = new QWidget(this);
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto* notNow = new PillButton(QStringLiteral("Not Now"), PillButton::Kind::secondary, trailing);
    connect(notNow, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(notNow);
    m_createButton = new PillButton(QString(), PillButton::Kind::prominent, trailing);
    m_createButton->setObjectName(QStringLiteral("createButton"));
    connect(m_createButton, &QAbstractButton::clicked, this, &CreateVersionSheet::submit);
    auto* createLabel = new QHBoxLayout(m_createButton);
    createLabel->setContentsMargins(0, 0, 0, 0);
    m_createSpinner = new MiniSpinner(12, m_createButton);
    m_createSpinner->setObjectName(QStringLiteral("createSpinner"));
    // Clicks that land on the spinner go to the button below it.
    m_createSpinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_createSpinner->hide();
    createLabel->addWidget(m_createSpinner, 0, Qt::AlignCenter);
    buttons->addWidget(m_createButton);
    outer->addWidget(new SheetFooter(nullptr, trailing, this));
    // Comes after the cards, the field, the error box, the button and the spinner exist, since it
    // touches all of them. It also gives the button its first title.
    refresh();
    // Focus moves in the first moments after opening choose nothing; then the field takes the
    // focus only when there is no number to offer.
    const bool offered = next.has_value();
    // Bound to this sheet, so nothing runs if it is destroyed within 150 ms. m_settled is set
    // last, so that the focus change made here is not taken for a choice.
    QTimer::singleShot(150, this, [this, offered] {
        if (offered) {
            m_custom->clearFocus();
        } else {
            m_custom->setFocus();
        }
        m_settled = true;
    });
}

bool CreateVersionSheet::eventFilter(QObject* watched, QEvent* event) {
    // Entering the field by mouse or keyboard counts as choosing it, even before anything is
    // typed. The event is then passed on to the base class.
    if (watched == m_custom && event->type() == QEvent::FocusIn && m_settled &&
        m_choice != Choice::custom) {
        m_choice = Choice::custom;
        refresh();
    }
    return QDialog::eventFilter(watched, event);
}

// An empty result means there is nothing to create yet: the typed text is blank, or the live
// version yields no next numbers. Callers treat it as a reason to keep the button disabled, not as
// an error.
QString CreateVersionSheet::chosenVersion(Choice choice, const QString& liveVersion,
                                          const QString& custom) {
    if (choice == Choice::custom) {
        return TextForms::trimSpacesAndTabs(custom);
    }
    const std::optional<VersionNumbers::NextVersions> next = VersionNumbers::nextVersions(liveVersion);
    if (!next) {
        return {};
    }
    return choice == Choice::patch ? next->patch : next->minor;
}

// Judges typed numbers only; offered ones pass without a check. No value means either that the
// text is acceptable or that nothing was typed, so callers must also test chosenVersion() for
// emptiness. The form is checked before the order, so isNewer() is asked only about text that
// reads as a version. With 1.6 live, the second message says "It must come after 1.6, the version
// that is live."
std::optional<QString> CreateVersionSheet::customError(Choice choice, const QString& liveVersion,
                                                       const QString& custom) {
    if (choice != Choice::custom) {
        return std::nullopt;
    }
    const QString chosen = chosenVersion(choice, liveVersion, custom);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    if (!VersionNumbers::isVersionText(chosen)) {
        return QStringLiteral("Use digits separated by dots, such as 1.7 or 1.7.1.");
    }
    // Without a live version there is nothing to come after, so any well-formed number passes.
    if (liveVersion.isEmpty() || VersionNumbers::isNewer(chosen, liveVersion)) {
        return std::nullopt;
    }
    return QStringLiteral("It must come after ") + liveVersion +
           QStringLiteral(", the version that is live.");
}

QString CreateVersionSheet::explanation(const QString& appName, const QString& liveVersion) {
    // The sentence must read well with and without a number: "Its newest version, 1.6, is live" or
    // "Its newest version is live".
    const QString live = liveVersion.isEmpty()
                             ? QStringLiteral("Its newest version is live")
                             : QStringLiteral("Its newest version, ") + liveVersion +
                                   QStringLiteral(", is live");
    return appName + QStringLiteral(" has no version being prepared in App Store Connect. ") +
           live +
           QStringLiteral(", and Apple only lets you change the title, subtitle and keywords on a "
                          "version you are preparing. They go live when Apple releases it.");
}

void CreateVersionSheet::select(Choice choice) {
    m_choice = choice;
    if (choice != Choice::custom) {
        // The event filter reacts to focus arriving. If the field kept its focus, clicking into it
        // again would send no such event and would not bring the choice back to it.
        m_custom->clearFocus();
    }
    refresh();
}

// Reads the line on screen, so it may be a complaint about the typed number or a failed creation;
// empty while no line is shown.
QString CreateVersionSheet::errorText() const {
    return m_errorLine ? m_errorLine->text() : QString();
}

void CreateVersionSheet::refresh() {
    for (QWidget* row : m_rows) {
        const bool chosen = row->property("choice").toInt() == static_cast<int>(m_choice);
        // An exclusive group ignores unchecking its checked button. The old card is released when
        // the chosen one is checked, so one card has to match m_choice.
        static_cast<OptionCardFrame*>(row)->setChecked(chosen);
        // VersionRadio has no Q_OBJECT, so it is looked up by name as a plain widget. The cast
        // relies on that name being given to radios alone.
        if (auto* radio = row->findChild<QWidget*>(QStringLiteral("radio"))) {
            static_cast<VersionRadio*>(radio)->setChosen(chosen);
        }
    }
    const QString chosen = chosenVersion(m_choice, m_liveVersion, m_custom->text());
    const std::optional<QString> custom = customError(m_choice, m_liveVersion, m_custom->text());
    // A complaint about the typed number goes before an earlier creation failure, as it is what
    // keeps the button disabled now.
    const std::optional<QString> shown = custom ? custom : m_error;
    if (m_errorLine) {
        // deleteLater() waits for the event loop, so the old line is hidden at once; otherwise it
        // could show beside its replacement.
        m_errorLine->hide();
        m_errorLine->deleteLater();
        m_errorLine = nullptr;
    }
    if (shown) {
        m_errorLine = new StatusLine(*shown, Hue::danger, this);
        m_errorBox->addWidget(m_errorLine);
    }
    const QString title =
        chosen.isEmpty() ? QStringLiteral("Create Version") : QStringLiteral("Create ") + chosen;
    if (m_creating) {
        // The spinner takes the title's place; the button keeps its width so the footer stays put.
        if (!m_createButton->text().isEmpty()) {
            m_createButton->setMinimumWidth(m_createButton->sizeHint().width());
            m_createButton->setText(QString());
        }
        m_createButton->setAccessibleName(QStringLiteral("Creating\u2026"));
    } else {
        // Drops the width held during creation, so that the button fits its title again.
        m_createButton->setMinimumWidth(0);
        m_createButton->setText(title);
        m_createButton->setAccessibleName(title);
    }
    m_createSpinner->setVisible(m_creating);
    // The same three conditions that submit() tests.
    m_createButton->setEnabled(!chosen.isEmpty() && !custom && !m_creating);
    m_createButton->updateGeometry();
}

void CreateVersionSheet::submit() {
    const QString chosen = chosenVersion(m_choice, m_liveVersion, m_custom->text());
    // Tested again here, so a request never depends on the button's state alone; m_creating stops
    // a second one while the first is running.
    if (chosen.isEmpty() || customError(m_choice, m_liveVersion, m_custom->text()) || m_creating) {
        return;
    }
    // Set before the signal goes out: a handler may call finishCreating() straight away, and
    // setting the flag afterwards would leave the spinner running.
    m_creating = true;
    refresh();
    emit createRequested(chosen);
}

// No value means success and closes the sheet. After a failure the sheet stays open with its
// choice and text, and the button can be pressed again.
void CreateVersionSheet::finishCreating(const std::optional<QString>& failure) {
    m_creating = false;
    if (!failure) {
        accept();
        return;
    }
    m_error = failure;
    refresh();
}

} // namespace vantora
