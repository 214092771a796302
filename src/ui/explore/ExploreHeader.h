#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "model/ExploreResults.h"
#include "ui/explore/ExploreLine.h"

namespace vantora {

class Exploration;

// The band at the top of an exploration's page: its name, what its searches are, and how
// many it found, where, when, and how many are worth a look.
class ExploreHeader : public QWidget {
    Q_OBJECT

public:
    ExploreHeader(const Exploration& exploration, const ExploreResults& results,
                  const QList<ExploreLine>& lines, QWidget* parent = nullptr);

    // The items of the row of counts, separators left out.
    static QStringList countItems(const Exploration& exploration, const ExploreResults& results,
                                  const QList<ExploreLine>& lines);
    QString sentence() const { return m_sentence; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_sentence;
};

} // namespace vantora
