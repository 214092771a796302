#pragma once

#include "ui/kit/DynamicColor.h"

namespace vantora {

// The colour tokens every view paints with, each a light and a dark value. Each is built once,
// on first use, and shared for the life of the process.
class Palette {
public:
    static const DynamicColor& accent();
    static const DynamicColor& accentHover();
    // The solid fills a white title sits on, deep enough for it to read.
    static const DynamicColor& accentFill();
    static const DynamicColor& successFill();
    static const DynamicColor& dangerFill();
    static const DynamicColor& accentPressed();
    static const DynamicColor& accentWash();
    static const DynamicColor& accentSelection();
    static const DynamicColor& canvas();
    static const DynamicColor& surface();
    static const DynamicColor& well();
    static const DynamicColor& textPrimary();
    static const DynamicColor& textSecondary();
    static const DynamicColor& textTertiary();
    static const DynamicColor& separator();
    static const DynamicColor& stroke();
    static const DynamicColor& success();
    static const DynamicColor& warning();
    static const DynamicColor& warningDeep();
    static const DynamicColor& danger();
    static const DynamicColor& teal();
    static const DynamicColor& indigo();
    static const DynamicColor& accentLight();
    static const DynamicColor& accentMuted();
    static const DynamicColor& accentTint();
    static const DynamicColor& successTint();
    static const DynamicColor& glassFill();
    static const DynamicColor& glassHighlight();
    static const DynamicColor& glassEdge();
    static const DynamicColor& glassShadow();
    static const DynamicColor& controlFill();
    static const DynamicColor& controlFillActive();
    static const DynamicColor& neutralWash();
    // The faintest grey fill, behind small marks at the head of a row.
    static const DynamicColor& quaternaryFill();
    static const DynamicColor& track();
    // The grey dashed edge of a place to drop a file, translucent so it reads on any ground.
    static const DynamicColor& mutedStroke();
    static const DynamicColor& placeholder();
    static const DynamicColor& shimmer();
    // The halo round a focused input box, translucent over the box's edge.
    static const DynamicColor& focusRing();
    // The outline of every other focused control (buttons, pills, rows, the current row of a
    // table): solid, and at least 3:1 against every ground and fill a control stands on.
    static const DynamicColor& focusIndicator();
    static const DynamicColor& rowHover();
    // Text and marks on a solid fill (an accent button, a badge, a picked row), and the same a
    // little softer for its second line.
    static const DynamicColor& onSolid();
    static const DynamicColor& onSolidSoft();
    // The mark inside a filled symbol drawn on a light tint, where white would vanish.
    static const DynamicColor& markOnLight();
    // No colour: a frame drawn without an edge or a mark drawn without a fill.
    static const DynamicColor& clear();
    // The top of the account avatar's disc, lighter than the accent it falls to.
    static const DynamicColor& avatarTop();
    // The shadows under raised parts, each as deep as its height asks.
    static const DynamicColor& segmentEdge();
    static const DynamicColor& switcherShadow();
    static const DynamicColor& headerShadow();
    // The dim behind a mark drawn over a picture.
    static const DynamicColor& scrim();
    // The ground behind a picture shown large.
    static const DynamicColor& pictureGround();
    // The first three places of a ranking.
    static const DynamicColor& medalGold();
    static const DynamicColor& medalSilver();
    static const DynamicColor& medalBronze();
};

} // namespace vantora
