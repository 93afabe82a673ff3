#pragma once
// The dark edge round a light text that lets it read over whatever lies behind it: the 3D view
// (grass, field, shed, sky) and the coloured buttons. UiBatch draws it; the contrast tests measure
// the same rule.

#include "engine/core/Color.h"

namespace hayride::render {

struct TextOutline {
    engine::Color color = engine::Color::clear();  // drawn under the fill; alpha 0 for none
    float width = 0;                               // of the glyph's distance-field band; 0 for none
};

// A canvas text's glyph in `fill` (its alpha as drawn): a light fill gets an opaque dark edge that
// fades slower than the fill, so a sale's price fading out keeps an edge to be read against; a dark
// fill, which reads on the light panels it sits on, gets none.
TextOutline CanvasTextOutline(engine::Color fill);

// A world label's glyph (the kits' gates and points, over the 3D view): always outlined.
TextOutline WorldTextOutline(engine::Color fill);

}  // namespace hayride::render
