#pragma once

#include "app/WindowModel.h"
#include "ui/settings/MailHandler.h"

class QWidget;

namespace vantora {

class AlertSheet;

// The Help menu's feedback without a window to hold the sheet: an empty report to the support
// address in the mail program. Where no mail program takes it, the user is told so and offered
// the address and text to copy, instead of nothing happening.
class MailFeedback {
public:
    // Opens the mail; without a mail program, opens the alert over `parent` (a window of its own
    // when there is none) and returns it.
    static AlertSheet* send(FeedbackKind kind, const MailHandler& mail, QWidget* parent);
};

} // namespace vantora
