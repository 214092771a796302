#pragma once

#include <QWidget>

namespace vantora {

// One suggested word or search with its fit and one sentence on why.
class SuggestionRow : public QWidget {
    Q_OBJECT

public:
    SuggestionRow(const QString& words, double fit, const QString& why, const QString& symbol,
                  int wordsWidth, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
