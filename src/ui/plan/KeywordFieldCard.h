#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "plan/Packer.h"
#include "ui/kit/CardFrame.h"
#include "ui/plan/LiveFieldPanel.h"

class QCheckBox;
class QVBoxLayout;

namespace vantora {

class MotionPreference;

class CharacterCounter;
class CopyButton;
class FitOrStackLayout;
class InfoButton;
class KeywordFieldView;
class KitLabel;

// The packed 100-character keyword field ready to paste, its counter, copy, legend and fill
// switch, and below it the field live now. Kept on the page so the field view can light the
// words each change adds.
class KeywordFieldCard : public CardFrame {
    Q_OBJECT

public:
    struct Inputs {
        Packer::Result pack;
        bool previewing = false;
        std::optional<LiveFieldPanel::Inputs> live;
        bool isConnected = false;
        bool fill = true;
    };

    explicit KeywordFieldCard(QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    CopyButton* copyButton() const { return m_copy; }
    // The legend beside or above the fill switch, whichever the width allows.
    FitOrStackLayout* controls() const { return m_controls; }

    static constexpr int limit = 100;

    // Under reduced motion the counter and the field change without rolling or shaking.
    void setMotion(const MotionPreference* motion) { m_motion = motion; }

signals:
    // The fill switch was turned to differ from the inputs' fill.
    void fillChosen(bool fill);
    void openSettingsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildLegend(const Packer::Result& pack);
    void rebuildLive();

    Inputs m_inputs;
    bool m_hasInputs = false;
    CharacterCounter* m_counter;
    CopyButton* m_copy;
    InfoButton* m_info = nullptr;
    QLayout* m_infoSlot;
    KitLabel* m_instruction;
    KeywordFieldView* m_field;
    QLayout* m_legend;
    FitOrStackLayout* m_controls = nullptr;
    QCheckBox* m_fill;
    KitLabel* m_fillText;
    QVBoxLayout* m_live;
    const MotionPreference* m_motion = nullptr;
};

} // namespace vantora
