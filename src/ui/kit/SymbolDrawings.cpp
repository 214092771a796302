/*
 * Holds a lookup table from symbol names to drawings, each made of an icon name in the freedesktop
 * style, or null, and a fragment of SVG markup. The fragments have no svg root, and shapes without
 * a stroke attribute take theirs from whatever wraps them. Coordinates are laid out round the
 * centre (12, 12), where a ring of radius 9 is the usual outline. C is not an SVG colour, so a
 * fill of C relies on being replaced by a real one before drawing. Later elements paint over
 * earlier ones, so a white mark must follow the filled shape it sits on.
 */
#include "ui/kit/SymbolDrawings.h"

namespace vantora {

// The status symbols ("info.circle" among them) are the kit's line symbols and are drawn by
// paintSymbol; these are the rest.
const QHash<QString, SymbolDrawing>& symbolDrawings() {
    // Adjacent string pieces join with nothing between them, so a seam inside path data needs its
    // own space: without the one after 16.8 in the seals, 16.8 and 17.6 would run into 16.817.6
    // and parse as other numbers. Derived values must move together. The dashed circle's
    // circumference is 2π × 9 ≈ 56.5, and a dash and gap of 3.2 + 2.45 = 5.65 fit ten times, so no
    // odd dash shows at the join. The clockwise arrow's arc ends at 20 - 2.34 = 17.66 across and
    // 12 - 5.66 = 6.34 down, which is the corner of its head, 14.16 + 3.5 across.
    static const QHash<QString, SymbolDrawing> table{
        {"plus", {"list-add", "<path d='M12 5v14M5 12h14'/>"}},
        {"arrow.right", {"go-next", "<path d='M5 12h14M13 6l6 6-6 6'/>"}},
        {"textformat",
         {nullptr, "<path d='M3 18l5-12 5 12M4.7 14h6.6'/><path d='M15 18v-6a3 3 0 0 1 6 0v6"
                   "M15 15h6'/>"}},
        {"text.alignleft", {"format-justify-left", "<path d='M4 6h16M4 10h10M4 14h16M4 18h10'/>"}},
        {"key.horizontal",
         {nullptr, "<circle cx='7' cy='12' r='4'/><path d='M11 12h10M17 12v3M20 12v2'/>"}},
        {"circle.lefthalf.filled",
         {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M12 3a9 9 0 0 0 0 18z' fill='C'/>"}},
        {"circle.dashed",
         {nullptr, "<circle cx='12' cy='12' r='9' stroke-dasharray='3.2 2.45'/>"}},
        {"arrow.up.forward.square",
         {"go-jump", "<rect x='3.5' y='3.5' width='17' height='17' rx='4'/>"
                     "<path d='M9.5 14.5l5-5M10 9.5h4.5V14'/>"}},
        {"arrow.up.forward.app",
         {nullptr, "<path d='M12 4.5H8.5a4 4 0 0 0-4 4v7a4 4 0 0 0 4 4h7a4 4 0 0 0 4-4V12'/>"
                   "<path d='M11.5 12.5l8-8M14.5 4.5h5v5'/>"}},
        {"sidebar.trailing",
         {nullptr, "<rect x='2.5' y='4.5' width='19' height='15' rx='3'/><path d='M15 4.5v15'/>"
                   "<path d='M17.2 8.5h1.6M17.2 11h1.6' stroke-width='1.4'/>"}},
        {"magnifyingglass", {"edit-find", "<circle cx='10.5' cy='10.5' r='6'/><path d='M15 15l5 5'/>"}},
        {"xmark.circle.fill",
         {"edit-clear", "<circle cx='12' cy='12' r='9' fill='C'/>"
                        "<path d='M9 9l6 6M15 9l-6 6' stroke='white'/>"}},
        {"tray",
         {nullptr, "<path d='M3 13l3-8h12l3 8v6H3z'/><path d='M3 13h5l1 2h6l1-2h5'/>"}},
        {"magnifyingglass.circle",
         {nullptr, "<circle cx='12' cy='12' r='9.5'/><circle cx='11' cy='11' r='3.5'/>"
                   "<path d='M13.6 13.6l3 3'/>"}},
        {"chart.bar",
         {nullptr, "<path d='M5 20V12M10 20V6M15 20v-9M20 20V9M3 20h19'/>"}},
        {"eye", {nullptr, "<path d='M2 12s4-7 10-7 10 7 10 7-4 7-10 7S2 12 2 12z'/>"
                          "<circle cx='12' cy='12' r='3'/>"}},
        // The watch and explore screens' symbols.
        {"shippingbox", {nullptr, "<path d='M3.5 7.5L12 3l8.5 4.5v9L12 21l-8.5-4.5z'/>"
                                  "<path d='M3.5 7.5L12 12l8.5-4.5M12 12v9M7.8 5.2l8.4 4.5'/>"}},
        {"character.cursor.ibeam",
         {nullptr, "<path d='M3 18l4.5-12 4.5 12M4.7 14h5.6'/><path d='M17 5h4M17 19h4M19 5v14'/>"}},
        {"photo.on.rectangle",
         {nullptr, "<rect x='6.5' y='3.5' width='14' height='11' rx='2'/>"
                   "<path d='M3.5 7.5v10a2 2 0 0 0 2 2h12'/><path d='M6.5 12l4-3.5 3.5 3 2-1.5 4.5 3.5'/>"}},
        {"tag", {nullptr, "<path d='M3.5 12.5V4.5a1 1 0 0 1 1-1h8l8 8-9 9z'/>"
                          "<circle cx='8' cy='8' r='1.5'/>"}},
        {"star", {nullptr, "<path d='M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8-5.2-2.8-5.2 2.8 1-5.8-4.3-4.1 "
                           "5.9-.8z'/>"}},
        {"star.fill", {nullptr, "<path d='M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8-5.2-2.8-5.2 2.8 1-5.8"
                                "-4.3-4.1 5.9-.8z' fill='C'/>"}},
        {"ellipsis", {nullptr, "<circle cx='5.5' cy='12' r='1.2' fill='C'/><circle cx='12' cy='12' "
                               "r='1.2' fill='C'/><circle cx='18.5' cy='12' r='1.2' fill='C'/>"}},
        {"ellipsis.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><circle cx='7.8' cy='12' r='1.1' "
                                      "fill='C'/><circle cx='12' cy='12' r='1.1' fill='C'/>"
                                      "<circle cx='16.2' cy='12' r='1.1' fill='C'/>"}},
        {"square.grid.2x2", {nullptr, "<rect x='4' y='4' width='6.5' height='6.5' rx='1.5'/>"
                                      "<rect x='13.5' y='4' width='6.5' height='6.5' rx='1.5'/>"
                                      "<rect x='4' y='13.5' width='6.5' height='6.5' rx='1.5'/>"
                                      "<rect x='13.5' y='13.5' width='6.5' height='6.5' rx='1.5'/>"}},
        {"binoculars", {nullptr, "<circle cx='7' cy='15.5' r='4'/><circle cx='17' cy='15.5' r='4'/>"
                                 "<path d='M10 12.5h4M4.5 12.5L7 5h2.5l.5 7.5M19.5 12.5L17 5h-2.5l-.5 7.5'/>"}},
        {"person", {nullptr, "<circle cx='12' cy='8' r='4'/><path d='M4.5 20.5a7.5 7.5 0 0 1 15 0'/>"}},
        {"person.fill", {nullptr, "<circle cx='12' cy='8' r='4' fill='C'/>"
                                  "<path d='M4.5 20.5a7.5 7.5 0 0 1 15 0z' fill='C'/>"}},
        {"person.crop.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><circle cx='12' cy='10' r='3'/>"
                                         "<path d='M6.5 18.5a6.5 6.5 0 0 1 11 0'/>"}},
        {"person.2", {nullptr, "<circle cx='9' cy='8.5' r='3.5'/><path d='M2.5 19.5a6.5 6.5 0 0 1 13 0'/>"
                               "<path d='M15.5 5.5a3.5 3.5 0 0 1 0 6.5M18 13.8a6.5 6.5 0 0 1 3.5 5.7'/>"}},
        {"flag", {nullptr, "<path d='M5 21V4M5 4h12l-2.5 4L17 12H5'/>"}},
        {"text.magnifyingglass", {nullptr, "<path d='M3 6h12M3 10h7M3 14h5'/>"
                                           "<circle cx='15.5' cy='15.5' r='3.5'/><path d='M18 18l3 3'/>"}},
        {"checklist", {nullptr, "<path d='M3.5 6.5l1.5 1.5 3-3M3.5 13.5l1.5 1.5 3-3M11 7h9.5M11 14h9.5"
                                "M11 20h9.5M4 20h3'/>"}},
        {"keyboard", {nullptr, "<rect x='2.5' y='6' width='19' height='12' rx='2'/>"
                               "<path d='M6 10h1M9.5 10h1M13 10h1M16.5 10h1M6 14h1M8.5 14h7M17 14h1'/>"}},
        {"questionmark.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M9.5 9.5a2.5 2.5 0 1 1 "
                                          "3.5 2.3c-.7.3-1 .9-1 1.7v.5'/><circle cx='12' cy='17' r='.6' "
                                          "fill='C'/>"}},
        {"storefront", {nullptr, "<path d='M4 10v10h16V10'/><path d='M3 5.5L4.5 3h15L21 5.5v2a3 3 0 0 1-6 0"
                                 " 3 3 0 0 1-6 0 3 3 0 0 1-6 0z'/><path d='M10 20v-5h4v5'/>"}},
        {"square.on.square", {nullptr, "<rect x='8.5' y='8.5' width='12' height='12' rx='2.5'/>"
                                       "<path d='M15.5 8.5V6a2.5 2.5 0 0 0-2.5-2.5H6A2.5 2.5 0 0 0 3.5 6v7"
                                       "A2.5 2.5 0 0 0 6 15.5h2.5'/>"}},
        {"doc.on.doc", {nullptr, "<rect x='8' y='7.5' width='11.5' height='13' rx='2'/>"
                                 "<path d='M16 7.5V5.5a2 2 0 0 0-2-2H6.5a2 2 0 0 0-2 2V15a2 2 0 0 0 2 2H8'/>"}},
        {"line.3.horizontal.decrease.circle", {nullptr, "<circle cx='12' cy='12' r='9'/>"
                                                        "<path d='M7.5 9h9M9 12h6M10.5 15h3'/>"}},
        // Navigation and actions.
        {"chevron.left", {"go-previous", "<path d='M15 5l-7 7 7 7'/>"}},
        {"chevron.up.chevron.down", {nullptr, "<path d='M8 9l4-4 4 4M8 15l4 4 4-4'/>"}},
        {"arrow.down", {"go-down", "<path d='M12 4v16M6 14l6 6 6-6'/>"}},
        {"arrow.down.left", {nullptr, "<path d='M17 7L7 17M7 9v8h8'/>"}},
        {"arrow.right.to.line", {nullptr, "<path d='M3.5 12h12M11 7l5 5-5 5M20 5v14'/>"}},
        {"arrow.right.circle", {nullptr, "<circle cx='12' cy='12' r='9'/>"
                                         "<path d='M7.5 12h9M12.5 8l4 4-4 4'/>"}},
        {"arrow.down.circle", {nullptr, "<circle cx='12' cy='12' r='9'/>"
                                        "<path d='M12 7.5v9M8 12.5l4 4 4-4'/>"}},
        {"arrow.down.circle.fill", {nullptr, "<circle cx='12' cy='12' r='9' fill='C'/>"
                                             "<path d='M12 7.5v9M8 12.5l4 4 4-4' stroke='white'/>"}},
        // The arrow's head sits where the arc ends, turned along it.
        {"arrow.clockwise", {"view-refresh", "<path d='M20 12a8 8 0 1 1-2.34-5.66'/>"
                                             "<path d='M14.16 6.34h3.5V2.84'/>"}},
        {"clock.arrow.circlepath", {nullptr, "<path d='M4 12a8 8 0 1 0 2.34-5.66'/>"
                                             "<path d='M6.34 2.84v3.5h3.5M12 8v4.5l3 2'/>"}},
        {"square.and.arrow.up", {nullptr, "<path d='M8.5 9.5h-2a1.5 1.5 0 0 0-1.5 1.5v8a1.5 1.5 0 0 0 1.5 "
                                          "1.5h11a1.5 1.5 0 0 0 1.5-1.5v-8a1.5 1.5 0 0 0-1.5-1.5h-2'/>"
                                          "<path d='M12 3v11M8.5 6.5L12 3l3.5 3.5'/>"}},
        {"square.and.arrow.down", {nullptr, "<path d='M8.5 9.5h-2a1.5 1.5 0 0 0-1.5 1.5v8a1.5 1.5 0 0 0 "
                                            "1.5 1.5h11a1.5 1.5 0 0 0 1.5-1.5v-8a1.5 1.5 0 0 0-1.5-1.5h-2'/>"
                                            "<path d='M12 3v11M8.5 10.5L12 14l3.5-3.5'/>"}},
        {"plus.circle.fill", {nullptr, "<circle cx='12' cy='12' r='9' fill='C'/>"
                                       "<path d='M12 8v8M8 12h8' stroke='white'/>"}},
        {"plus.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M12 8v8M8 12h8'/>"}},
        {"equal.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M8 10h8M8 14h8'/>"}},
        {"minus.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M8 12h8'/>"}},
        {"link", {nullptr, "<path d='M10.5 13.5a3.5 3.5 0 0 0 5 0l3-3a3.5 3.5 0 0 0-5-5l-1 1'/>"
                           "<path d='M13.5 10.5a3.5 3.5 0 0 0-5 0l-3 3a3.5 3.5 0 0 0 5 5l1-1'/>"}},
        {"doc.on.clipboard", {"edit-paste", "<path d='M8.5 4.5h-2a2 2 0 0 0-2 2V19a2 2 0 0 0 2 2h11a2 2 "
                                            "0 0 0 2-2V6.5a2 2 0 0 0-2-2h-2'/>"
                                            "<rect x='8.5' y='3' width='7' height='3' rx='1'/>"
                                            "<path d='M8.5 11h7M8.5 14.5h7M8.5 18h4'/>"}},
        // Status.
        {"circle", {nullptr, "<circle cx='12' cy='12' r='9'/>"}},
        {"checkmark.circle.fill", {nullptr, "<circle cx='12' cy='12' r='9' fill='C'/>"
                                            "<path d='M8 12.3l2.8 2.8 5.2-5.4' stroke='white'/>"}},
        {"exclamationmark.circle", {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M12 7.5v5.5'/>"
                                             "<circle cx='12' cy='16.5' r='.6' fill='C'/>"}},
        {"exclamationmark.triangle.fill", {nullptr, "<path d='M12 3.5L21.5 20h-19z' fill='C'/>"
                                                    "<path d='M12 9.5v4.5M12 17v.1' stroke='white'/>"}},
        // Twelve points round the seal, alternately out and in.
        {"checkmark.seal.fill",
         {nullptr, "<path d='M12 2.4L14 4.4 16.8 3.7 17.6 6.4 20.3 7.2 19.6 10 21.6 12 19.6 14 20.3 16.8 "
                   "17.6 17.6 16.8 20.3 14 19.6 12 21.6 10 19.6 7.2 20.3 6.4 17.6 3.7 16.8 4.4 14 2.4 12 "
                   "4.4 10 3.7 7.2 6.4 6.4 7.2 3.7 10 4.4z' fill='C'/>"
                   "<path d='M8.3 12.2l2.6 2.6 4.8-5' stroke='white'/>"}},
        {"checkmark.seal",
         {nullptr, "<path d='M12 2.4L14 4.4 16.8 3.7 17.6 6.4 20.3 7.2 19.6 10 21.6 12 19.6 14 20.3 16.8 "
                   "17.6 17.6 16.8 20.3 14 19.6 12 21.6 10 19.6 7.2 20.3 6.4 17.6 3.7 16.8 4.4 14 2.4 12 "
                   "4.4 10 3.7 7.2 6.4 6.4 7.2 3.7 10 4.4z'/>"
                   "<path d='M8.3 12.2l2.6 2.6 4.8-5'/>"}},
        {"square.dashed", {nullptr, "<rect x='3.5' y='3.5' width='17' height='17' rx='4' "
                                    "stroke-dasharray='3.2 2.8'/>"}},
        {"lock", {nullptr, "<rect x='5' y='10.5' width='14' height='10.5' rx='2.5'/>"
                           "<path d='M8 10.5v-3a4 4 0 0 1 8 0v3'/>"}},
        {"key", {nullptr, "<circle cx='8' cy='16' r='4.5'/><path d='M11.2 12.8L20 4M16.5 7.5l2.5 2.5"
                          "M14 10l2 2'/>"}},
        {"timer", {nullptr, "<circle cx='12' cy='13' r='8'/><path d='M12 13V9M10 2.5h4M12 2.5V5"
                            "M18.2 5.8l1.3 1.3'/>"}},
        {"clock.badge.exclamationmark", {nullptr, "<path d='M19 11a8 8 0 1 0-8 8'/><path d='M11 7v4.5l2.5 1.5'/>"
                                                  "<path d='M19 14v3.3'/><circle cx='19' cy='20.3' r='.6' "
                                                  "fill='C'/>"}},
        {"calendar.badge.clock", {nullptr, "<path d='M10.5 20.5h-5a2 2 0 0 1-2-2v-12a2 2 0 0 1 2-2h13a2 2 "
                                           "0 0 1 2 2V10'/><path d='M3.5 9h17M8 2.5v4M16 2.5v4'/>"
                                           "<circle cx='17' cy='17' r='4.5'/><path d='M17 15v2.2l1.4 1'/>"}},
        // People, mail and places.
        {"person.crop.circle.badge.xmark",
         {nullptr, "<path d='M20.9 12.5A9 9 0 1 0 12.5 20.9'/><circle cx='12' cy='10' r='3'/>"
                   "<path d='M6.5 18.5a6.5 6.5 0 0 1 7.5-2.8M16.5 16.5l4 4M20.5 16.5l-4 4'/>"}},
        // A rounded speech bubble whose tail points down and to the left.
        {"bubble.left", {nullptr, "<path d='M6.5 4h11A3.5 3.5 0 0 1 21 7.5v6a3.5 3.5 0 0 1-3.5 3.5H11"
                                  "l-5 4v-4h.5A3.5 3.5 0 0 1 3 13.5v-6A3.5 3.5 0 0 1 6.5 4z'/>"}},
        {"envelope", {nullptr, "<rect x='3' y='5.5' width='18' height='13' rx='2.5'/>"
                               "<path d='M3.5 7.5l8.5 6 8.5-6'/>"}},
        {"envelope.open", {nullptr, "<path d='M3 10v8.5a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V10l-9-6.5z'/>"
                                    "<path d='M3.5 10.5l8.5 6 8.5-6'/>"}},
        {"globe", {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M3 12h18'/>"
                            "<path d='M12 3c-2.5 2.5-3.8 5.5-3.8 9s1.3 6.5 3.8 9c2.5-2.5 3.8-5.5 3.8-9"
                            "S14.5 5.5 12 3z'/>"}},
        {"macwindow", {nullptr, "<rect x='2.5' y='4' width='19' height='16' rx='3'/><path d='M2.5 8.5h19'/>"}},
        // Eight teeth round a hub.
        {"gearshape", {"preferences-system",
                       "<path d='M9.5 5.3L10.3 2.6 13.7 2.6 14.5 5.3 15 5.4 17.4 4.2 19.8 6.6 18.6 9"
                       " 18.7 9.5 21.4 10.3 21.4 13.7 18.7 14.5 18.6 15 19.8 17.4 17.4 19.8"
                       " 15 18.6 14.5 18.7 13.7 21.4 10.3 21.4 9.5 18.7 9 18.6 6.6 19.8"
                       " 4.2 17.4 5.4 15 5.3 14.5 2.6 13.7 2.6 10.3 5.3 9.5 5.4 9 4.2 6.6"
                       " 6.6 4.2 9 5.4z'/>"
                       "<circle cx='12' cy='12' r='3'/>"}},
        {"powerplug", {nullptr, "<path d='M9 3v5M15 3v5M6.5 8h11v3a5.5 5.5 0 0 1-11 0zM12 16.5V21'/>"}},
        {"creditcard", {nullptr, "<rect x='2.5' y='5' width='19' height='14' rx='2.5'/>"
                                 "<path d='M2.5 9.5h19M6 15h4'/>"}},
        {"dollarsign.circle",
         {nullptr, "<circle cx='12' cy='12' r='9'/><path d='M14.8 9.2c-.4-1-1.5-1.7-2.8-1.7-1.6 0-2.8.8-2.8 "
                   "2s1.2 1.7 2.8 2 2.8.9 2.8 2.1-1.2 2-2.8 2c-1.3 0-2.4-.7-2.8-1.7M12 5.8v1.7M12 16.5v1.7'/>"}},
        // Charts, lists and marks.
        {"chart.line.uptrend.xyaxis", {nullptr, "<path d='M3.5 3.5v17h17'/><path d='M7 15.5l4-4.5 3 3 5.5-6.5'/>"}},
        {"list.number", {nullptr, "<path d='M10.5 6h10M10.5 12h10M10.5 18h10'/>"
                                  "<path d='M4.3 4.8L5.8 4v4.3M4.2 10.7c.5-.8 2.6-.8 2.6.5 0 1-2.6 1.8-2.6 "
                                  "3h2.8M4.2 16.3h2.5l-1.4 1.5c.9 0 1.5.5 1.5 1.1s-.6 1.2-1.5 1.2c-.5 0-.9-.2-1.1-.5'"
                                  " stroke-width='1.4'/>"}},
        {"list.bullet.clipboard", {nullptr, "<path d='M8.5 4.5h-2a2 2 0 0 0-2 2V19a2 2 0 0 0 2 2h11a2 2 0 0 "
                                            "0 2-2V6.5a2 2 0 0 0-2-2h-2'/>"
                                            "<rect x='8.5' y='3' width='7' height='3' rx='1'/>"
                                            "<path d='M11 11h5.5M11 14.5h5.5M11 18h5.5'/>"
                                            "<circle cx='8' cy='11' r='.5' fill='C'/><circle cx='8' cy='14.5' "
                                            "r='.5' fill='C'/><circle cx='8' cy='18' r='.5' fill='C'/>"}},
        {"slider.horizontal.3",
         {nullptr, "<path d='M3 6h18M3 12h18M3 18h18'/><circle cx='15' cy='6' r='2.2' fill='C'/>"
                   "<circle cx='8' cy='12' r='2.2' fill='C'/><circle cx='17' cy='18' r='2.2' "
                   "fill='C'/>"}},
        // Round caps on empty dashes make the dots.
        {"point.3.connected.trianglepath.dotted",
         {nullptr, "<circle cx='12' cy='5' r='2.2'/><circle cx='5' cy='18.5' r='2.2'/>"
                   "<circle cx='19' cy='18.5' r='2.2'/>"
                   "<path d='M10.8 7.4L6.2 16M13.2 7.4l4.6 8.6M8 18.5h8' stroke-dasharray='.01 2.8'/>"}},
        {"quote.opening", {nullptr, "<circle cx='7.5' cy='15' r='2.5' fill='C'/><path d='M5 15c0-3.5 1.5-6 "
                                    "4.5-7.5'/><circle cx='16' cy='15' r='2.5' fill='C'/>"
                                    "<path d='M13.5 15c0-3.5 1.5-6 4.5-7.5'/>"}},
        {"sparkles", {nullptr, "<path d='M10 3.5c.6 3.8 2.7 5.9 6.5 6.5-3.8.6-5.9 2.7-6.5 6.5-.6-3.8-2.7-5.9"
                               "-6.5-6.5 3.8-.6 5.9-2.7 6.5-6.5z'/><path d='M18 15c.3 1.6 1 2.3 2.6 2.6-1.6.3"
                               "-2.3 1-2.6 2.6-.3-1.6-1-2.3-2.6-2.6 1.6-.3 2.3-1 2.6-2.6z'/>"
                               "<circle cx='18.5' cy='4.5' r='1' fill='C'/>"}},
        {"crown.fill", {nullptr, "<path d='M4.5 17L3 7.5l5 4 4-6.5 4 6.5 5-4-1.5 9.5z' fill='C'/>"
                                 "<path d='M5 20.5h14'/>"}},
        {"rosette", {nullptr, "<circle cx='12' cy='9' r='6'/><path d='M8.5 13.8L7 21.5l5-2.5 5 2.5-1.5-7.7'/>"}},
    };
    // The table is built on the first call, once even if several threads make that call together,
    // and later calls return the same object. Callers get a reference to a constant hash, so they
    // can keep it for as long as the program runs normally but cannot add to it. The order of
    // iteration is not the order written above. A name that is not a key, such as "info.circle",
    // has no entry here, so a lookup has to allow for a miss. Keys match exactly, including case
    // and dots.
    return table;
}

} // namespace vantora
