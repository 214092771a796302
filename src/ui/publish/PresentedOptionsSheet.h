#pragma once

#include <memory>

#include <QDialog>

#include "publish/OptionsPresentation.h"

namespace vantora {

class MetadataOptionsList;
class PublishCenter;
class TrackedApp;

// The assistant's metadata options for one app and locale, to compare and keep as drafts;
// Done ends the presentation in every window.
class PresentedOptionsSheet : public QDialog {
    Q_OBJECT

public:
    PresentedOptionsSheet(PublishCenter& center, OptionsPresentation presentation,
                          std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    MetadataOptionsList* list() const { return m_list; }
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PublishCenter& m_center;
    OptionsPresentation m_presentation;
    MetadataOptionsList* m_list = nullptr;
};

} // namespace vantora
