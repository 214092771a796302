#include "ui/shell/StoreReadAlert.h"

#include <utility>

#include "platform/persistence/ModelContext.h"

namespace vantora {

StoreReadAlert::StoreReadAlert(ModelContext& context, FrontWindow front,
                               QObject* parent)
    : QObject(parent)
    , m_front(std::move(front)) {
    // Queued: the read failed in the middle of some view's work, which ends before a box opens.
    connect(&context, &ModelContext::readFailed, this, &StoreReadAlert::show, Qt::QueuedConnection);
}

void StoreReadAlert::show(const QString& damage) {
    if (m_told) {
        return;
    }
    m_told = true;
    // The reason comes from SQLite and the file system: the sheet shows it as plain text. The
    // store words it to follow other words, so here it opens the sentence with a capital.
    QString sentence = damage;
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
    }
    m_box = AlertSheet::notice(
        QStringLiteral("Could not open the Vantora database"),
        sentence + QStringLiteral(".\n\nVantora goes on with what it has already read. Nothing more "
                                "is saved to the database, so what it holds now stays as it is."),
        m_front ? m_front() : nullptr);
    m_box->open();
}

} // namespace vantora
