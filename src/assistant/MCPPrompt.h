#pragma once

#include <functional>

#include <QList>
#include <QMap>
#include <QString>

namespace vantora {

// One prompt that assistants can fetch: its texts, its arguments and the writer of its message.
struct MCPPrompt {
    struct Argument {
        QString name;
        QString description;
        bool required = false;
    };

    // Writes the user message from the text arguments; throws to refuse.
    using Render = std::function<QString(const QMap<QString, QString>& arguments)>;

    QString name;
    QString title;
    QString description;
    QList<Argument> arguments;
    Render render;
};

} // namespace vantora
