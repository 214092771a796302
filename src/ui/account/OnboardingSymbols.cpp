#include "ui/account/OnboardingSymbols.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include "ui/kit/KitPaint.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

namespace {

// SVG elements stroked in the colour; "C" fills with it.
const QHash<QString, const char*>& onboardingSymbolTable() {
    static const QHash<QString, const char*> table{
        {"chevron.left", "<path d='M15 5l-7 7 7 7'/>"},
        {"envelope", "<rect x='3' y='5.5' width='18' height='13' rx='2.5'/><path d='M3.5 7l8.5 6 8.5-6'/>"},
        {"envelope.open",
         "<path d='M3 10l9-6 9 6v9.5a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 19.5z'/>"
         "<path d='M3.5 10.5l8.5 5.5 8.5-5.5'/>"},
        {"person.crop.circle.badge.xmark",
         "<circle cx='11' cy='12' r='8.5'/><circle cx='11' cy='10' r='3'/>"
         "<path d='M5.5 18c1.5-2.5 3.4-3.5 5.5-3.5s4 1 5.5 3.5M18 3l4 4M22 3l-4 4'/>"},
        {"exclamationmark.circle", "<circle cx='12' cy='12' r='9'/><path d='M12 7.5v5.5M12 16.3v.2'/>"},
        {"timer", "<circle cx='12' cy='13' r='8'/><path d='M12 13V8.5M9.5 2.5h5M12 2.5V5'/>"},
        {"clock.badge.exclamationmark",
         "<circle cx='11' cy='12' r='8'/><path d='M11 7.5V12l3 2M20 3v4M20 9.5v.2'/>"},
        {"macwindow", "<rect x='2.5' y='4' width='19' height='16' rx='3'/><path d='M2.5 8.5h19'/>"
                      "<path d='M5.5 6.3h.1M7.8 6.3h.1' stroke-width='1.6'/>"},
        {"person.2", "<circle cx='9' cy='8.5' r='3.2'/><path d='M3 19c.8-3.2 3.2-5 6-5s5.2 1.8 6 5'/>"
                     "<circle cx='16.5' cy='8' r='2.6'/><path d='M17 13.2c2.3.3 3.7 2 4.3 4.8'/>"},
        {"sparkles", "<path d='M10 3l1.8 5.2L17 10l-5.2 1.8L10 17l-1.8-5.2L3 10l5.2-1.8z'/>"
                     "<path d='M18 14l.8 2.2 2.2.8-2.2.8L18 20l-.8-2.2-2.2-.8 2.2-.8z'/>"},
        {"chart.line.uptrend.xyaxis", "<path d='M3 3v18h18'/><path d='M6.5 15.5l4-4 3 3 6-6.5'/>"},
        {"checkmark.circle.fill",
         "<circle cx='12' cy='12' r='9.5' fill='C' stroke='none'/>"
         "<path d='M7.5 12.3l3 3 6-6.3' stroke='white' stroke-width='2'/>"},
        {"circle", "<circle cx='12' cy='12' r='9'/>"},
        {"link", "<path d='M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1.2 1.2'/>"
                 "<path d='M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1.2-1.2'/>"},
        {"key", "<circle cx='8' cy='15' r='4.5'/><path d='M11.3 11.7L20 3M16.5 6.5l2.5 2.5M14.5 8.5l2 2'/>"},
        {"checkmark.seal.fill",
         "<path d='M12 2.5l2.4 1.8 3-.1.9 2.9 2.4 1.8-.9 2.9.9 2.9-2.4 1.8-.9 2.9-3-.1L12 21.5"
         "l-2.4-1.8-3 .1-.9-2.9-2.4-1.8.9-2.9-.9-2.9 2.4-1.8.9-2.9 3 .1z' fill='C'/>"
         "<path d='M8.3 12.2l2.5 2.5 5-5' stroke='white' stroke-width='2'/>"},
        {"doc.on.doc", "<rect x='8' y='7' width='12' height='14' rx='2'/>"
                       "<path d='M16 4.5A1.5 1.5 0 0 0 14.5 3h-9A1.5 1.5 0 0 0 4 4.5v12A1.5 1.5 0 0 0 5.5 18'/>"},
        {"doc.on.clipboard", "<rect x='5' y='4.5' width='14' height='17' rx='2'/>"
                             "<path d='M9 4.5V3.5h6v1M9 11h6M9 15h4'/>"},
        {"binoculars", "<circle cx='6.5' cy='15.5' r='3.5'/><circle cx='17.5' cy='15.5' r='3.5'/>"
                       "<path d='M10 15.5h4M4 13l2-8h3l1 8M20 13l-2-8h-3l-1 8'/>"},
        {"gearshape", "<circle cx='12' cy='12' r='3'/><path d='M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3"
                      "M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1'/>"
                      "<circle cx='12' cy='12' r='6.5'/>"},
    };
    return table;
}

} // namespace

namespace OnboardingSymbols {

bool has(const QString& name) {
    return onboardingSymbolTable().contains(name) || SymbolProvider::has(name);
}

void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour) {
    const auto found = onboardingSymbolTable().constFind(name);
    if (found == onboardingSymbolTable().constEnd()) {
        SymbolProvider::paint(painter, rect, name, colour);
        return;
    }
    const QByteArray hex = colour.name(QColor::HexRgb).toLatin1();
    QByteArray body(*found);
    body.replace("'C'", "'" + hex + "'");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' "
                           "fill='none' stroke='" + hex +
                           "' stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round' "
                           "opacity='" + QByteArray::number(colour.alphaF()) + "'>" + body +
                           "</svg>";
    QSvgRenderer renderer(svg);
    const double side = std::min(rect.width(), rect.height());
    renderer.render(&painter, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2,
                                     side, side));
}

} // namespace OnboardingSymbols

OnboardingGlyph::OnboardingGlyph(QString name, int size, DynamicColor colour, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_size(size)
    , m_colour(colour) {
    setFixedSize(size, size);
}

void OnboardingGlyph::setName(const QString& name) {
    if (m_name != name) {
        m_name = name;
        update();
    }
}

void OnboardingGlyph::setColour(DynamicColor colour) {
    if (!(m_colour == colour)) {
        m_colour = colour;
        update();
    }
}

void OnboardingGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    OnboardingSymbols::paint(painter, QRectF(rect()), m_name,
                             m_colour.resolve(KitPaint::isDark(this)));
}

} // namespace vantora
