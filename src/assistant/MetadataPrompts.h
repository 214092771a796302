#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QString>

#include "assistant/MCPPrompt.h"

namespace vantora::MetadataTools {

// The rules paragraph that closes both prompts.
QString rulesText();

// The scripts that walk an assistant through writing metadata or a subtitle with the tools.
QString generateMetadataPrompt(const QString& app, const std::optional<QString>& storefront,
                               const std::optional<QString>& locale);
QString suggestSubtitlePrompt(const QString& app, const std::optional<QString>& storefront,
                              const std::optional<QString>& locale);

using PromptText = QString (*)(const QString&, const std::optional<QString>&,
                               const std::optional<QString>&);
// Reads app, storefront and locale from the text arguments and renders; throws MCPToolError
// "Missing app." without an app.
QString promptArguments(const QMap<QString, QString>& arguments, PromptText prompt);

// "generate_metadata" and "suggest_subtitle", in the order "prompts/list" gives them.
QList<MCPPrompt> metadataPrompts();

} // namespace vantora::MetadataTools
