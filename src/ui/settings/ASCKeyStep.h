#pragma once

#include <QWidget>

class QLabel;

namespace vantora {

// One numbered instruction for creating a key: a round number badge level with the first line
// of the text, which wraps rather than being cut. The fixed text may set words in bold.
class ASCKeyStep : public QWidget {
    Q_OBJECT

public:
    ASCKeyStep(int number, const QString& markdown, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* m_badge;
    QLabel* m_text;
};

} // namespace vantora
