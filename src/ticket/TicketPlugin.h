#pragma once
// Ticket plug-ins (*.4RI): a declarative JSON description of a numbered ticket, and its reader.
// A plug-in is data only: a size, what it prints, notes, company names and a list of drawing
// elements with placeholders. The format is documented in docs/ticket-plugin.md.
//
// The reader is strict: a file with a syntax error, a field of the wrong type, an unknown key or
// element kind, a value out of its range or more than kMaxFileBytes is rejected as a whole.

#include <QByteArrayView>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace ticket {

inline constexpr qint64 kMaxFileBytes = qint64 {1024} * 1024;
inline constexpr int kMinSide = 16; // pixels, each side of the ticket
inline constexpr int kMaxSide = 1024; // pixels, each side of the ticket
inline constexpr int kMaxElements = 256;
inline constexpr int kMaxCompanies = 32;

// What a plug-in prints and recognises, as the options page lists it: fourteen signed 32-bit
// fields, 56 bytes. A flag counts as set only when it is exactly 1.
struct PluginInfo {
    qint32 reserved = 0; // never set or read
    qint32 width = 0; // of the ticket picture, in console pixels
    qint32 height = 0;
    qint32 printsDate = 0;
    qint32 printsTime = 0;
    qint32 printsRoute = 0;
    qint32 printsStopName = 0;
    qint32 printsBarcode = 0;
    qint32 barcodeCount = 0;
    qint32 routeMax = 0; // highest route number a barcode can encode; the lowest is 1
    qint32 barcodeRouteScheme = 0; // 1: routes as serial numbers; else route number + return-trip flag
    qint32 stopMin = 0; // lowest stop number it recognises
    qint32 stopMax = 0;
    qint32 switchableCompanies = 0; // 1 or more: it switches the company name and lists the names
};
static_assert(sizeof(PluginInfo) == 56);

enum class ElementKind { Text, Numeral, Line, Box, Fill, Barcode };
enum class Align { Left, Center, Right };
enum class Symbology { Codabar, Itf };

// One drawing step. Which fields matter depends on kind; the reader fills every field it accepts.
struct Element {
    ElementKind kind = ElementKind::Text;
    QRect rect; // text, numeral, box, fill, barcode: the area, ticket pixels
    QPoint from, to; // line
    int lineWidth = 1; // line, box
    QColor color = Qt::black;
    QString text; // text, numeral: template with placeholders; barcode: data template
    QString font; // family; "gothic" and "mincho" name the Japanese faces
    int size = 12; // text: pixel size of the font
    bool bold = false;
    Align align = Align::Left;
    int rotate = 0; // text, numeral, barcode: 0, 90, 180 or 270 degrees clockwise
    Symbology symbology = Symbology::Codabar;
    bool humanReadable = false; // barcode: print the data under the bars
};

// A plug-in as read from its file.
struct Plugin {
    PluginInfo info;
    QColor background = Qt::white;
    QString notes;
    QStringList companies; // switchable company names; info.switchableCompanies is their number
    QVector<Element> elements;
};

// Reads a plug-in from its bytes (UTF-8 JSON). std::nullopt when the file is not valid; *error,
// when given, then says why (for the developer of a plug-in, never shown to the operator).
std::optional<Plugin> parsePlugin(QByteArrayView bytes, QString* error = nullptr);

// Reads a plug-in file (at most kMaxFileBytes). std::nullopt when missing, too big or invalid.
std::optional<Plugin> loadPlugin(const QString& path, QString* error = nullptr);

} // namespace ticket
