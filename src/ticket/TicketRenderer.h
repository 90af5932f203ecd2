#pragma once
// Draws a ticket plug-in's elements into an image: texts squeezed to fit, numerals as large as
// their box, lines, boxes, fills and NW-7 (Codabar) or ITF barcodes.

#include "ticket/TicketPlugin.h"
#include "ticket/TicketTemplate.h"

#include "platform/PluginLoad.h"

#include <QImage>

namespace ticket {

// zint of the version whose zint.h the renderer is built with (its functions' types and its
// symbol's layout).
inline const pluginload::SystemLibrary kZint {QStringLiteral("zint"), QStringLiteral("2.11")};

// Draws the ticket into target: the target becomes the plug-in's size, filled with its
// background, then each element is drawn in order. A barcode whose expanded data its symbology
// cannot encode is left out. Barcodes come from barcodeLibrary (zint's functions, loaded at the
// first barcode); without it they are left out and the rest is drawn.
void renderTicket(const Plugin& plugin, const TicketFields& fields, QImage& target,
    const pluginload::SystemLibrary& barcodeLibrary = kZint);

} // namespace ticket
