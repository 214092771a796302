#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QUrl>

#include "app/WindowModel.h"

namespace vantora {

// A feature request or bug report as a mail: subject and body from what the user typed, with
// the diagnostics the user chose to include after an em dash.
struct FeedbackReport {
    FeedbackKind kind = FeedbackKind::Feature;
    QString summary;
    QString details;
    QList<std::pair<QString, QString>> diagnostics;

    static QString supportAddress() { return QStringLiteral("support@vantora.app"); }
    static QString title(FeedbackKind kind);

    QString subject() const;
    QString body() const;
    // Nothing typed but white space; the diagnostics alone do not make a report.
    bool isBlank() const;
    std::optional<QUrl> mailtoURL(const QString& address) const;
    // What the copy button puts on the clipboard.
    QString pasteboardText(const QString& address) const;

    // Equal when kind, summary and details are, and the diagnostics read the same as written
    // ("key=value", in order): a pair split elsewhere but written alike is the same report.
    bool operator==(const FeedbackReport& other) const;
};

} // namespace vantora
