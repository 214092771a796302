#include "reports/FormatCount.h"

namespace vantora {

QString formatCount(qint64 value) {
    // The magnitude as unsigned, so the most negative value has one too.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.append(u',');
        }
        grouped.append(digits[i]);
    }
    return value < 0 ? u'-' + grouped : grouped;
}

} // namespace vantora
