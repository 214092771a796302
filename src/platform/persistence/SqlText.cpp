/*
 * Picks the engine's text, then Qt's, then a fixed phrase; the result is never empty, so
 * RelationRead can take an empty failure for success.
 */
#include "platform/persistence/SqlText.h"

#include <QSqlError>

namespace vantora {

QString sqlErrorText(const QSqlError& error) {
    const QString engine = error.databaseText().trimmed();
    if (!engine.isEmpty()) {
        return engine;
    }
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

} // namespace vantora
