#pragma once
// Draws a ticket plug-in's elements into an image: texts squeezed to fit, numerals as large as
// their box, lines, boxes, fills and NW-7 (Codabar) or ITF barcodes.

#include "ticket/TicketPlugin.h"
#include "ticket/TicketTemplate.h"

#include <QImage>

namespace ticket {

// Draws the ticket into target: the target becomes the plug-in's size, filled with its
// background, then each element is drawn in order. A barcode whose expanded data its symbology
// cannot encode is left out.
void renderTicket(const Plugin& plugin, const TicketFields& fields, QImage& target);

} // namespace ticket
