#pragma once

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
    explicit AddFirstAppStep(QWidget* parent = nullptr);

signals:
    // Continue was pressed on a source, or a link was dropped (with the link).
    void addAppRequested(AddAppSource source, const std::optional<QString>& link);

private:
    void select(AddAppSource source);

    AddAppSource m_source = AddAppSource::Connect;
    SourceCard* m_connectCard;
    SourceCard* m_linkCard;
    LinkDropZone* m_drop;
    WideButton* m_continue;
};

} // namespace vantora
