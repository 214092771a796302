#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "app/WindowModel.h"

namespace vantora {

class LinkDropZone;
class SourceCard;
class WideButton;

// How the first app comes in: from App Store Connect or by an App Store link, or a link
// dropped straight onto the step.
class AddFirstAppStep : public QWidget {
    Q_OBJECT

public:
    using AddApp = std::function<void(AddAppSource, std::optional<QString>)>;

    explicit AddFirstAppStep(AddApp addApp, QWidget* parent = nullptr);

    AddAppSource source() const { return m_source; }
    SourceCard* card(AddAppSource source) const;
    LinkDropZone* dropZone() const { return m_drop; }
    WideButton* continueButton() const { return m_continue; }

private:
    void select(AddAppSource source);

    AddApp m_addApp;
    AddAppSource m_source = AddAppSource::Connect;
    SourceCard* m_connectCard;
    SourceCard* m_linkCard;
    LinkDropZone* m_drop;
    WideButton* m_continue;
};

} // namespace vantora
