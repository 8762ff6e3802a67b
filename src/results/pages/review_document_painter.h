#pragma once

// Draws the review report onto printed sheets as text, not as a picture of the
// screen: it can be searched and copied, and a long zone list runs on over as
// many sheets as it needs.

#include "results/review_document.h"

class QPagedPaintDevice;
class QPainter;

namespace forecast::pages {

// Draws the document's pages onto the device the painter is begun on, each
// from a fresh sheet, every sheet headed by the region, run and periods.
// The painter's origin is the top-left corner inside the margins.
void PaintReviewDocument(QPainter& painter, QPagedPaintDevice& device, const results::ReviewDocument& document);

}  // namespace forecast::pages
