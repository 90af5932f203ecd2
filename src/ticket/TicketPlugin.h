#pragma once
// Ticket plug-ins (*.4RI): a declarative JSON description of a numbered ticket, its reader and
// its renderer. A plug-in is data only: a size, what it prints, notes, company names and a list
// of drawing elements with placeholders. The format is documented in docs/ticket-plugin.md.
//
// The reader is strict: a file with a syntax error, a field of the wrong type, an unknown key or
// element kind, a value out of its range or more than kMaxFileBytes is rejected as a whole.

#include "CompanionLib.h"

#include <QByteArrayView>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace ticket {

inline constexpr qint64 kMaxFileBytes = 1024 * 1024;
inline constexpr int kMinSide = 16; // pixels, each side of the ticket
inline constexpr int kMaxSide = 1024; // pixels, each side of the ticket
inline constexpr int kMaxElements = 256;
inline constexpr int kMaxCompanies = 32;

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

// A plug-in as read from its file. info holds the description record the host hands out.
struct Plugin {
    PlgInfo info;
    QColor background = Qt::white;
    QString notes;
    QStringList companies; // switchable company names; CorpChange is their number
    QVector<Element> elements;
};

// What one drawing call prints; texts already decoded from CP932.
struct TicketFields {
    QString chimei;
    QString date;
    QString time;
    qint32 keito = 0;
    qint16 seiriNum = 0;
    qint16 stopPos = 0;
    qint16 corpIndex = -1;
};

// Reads a plug-in from its bytes (UTF-8 JSON). std::nullopt when the file is not valid; *error,
// when given, then says why (for the developer of a plug-in, never shown to the operator).
std::optional<Plugin> parsePlugin(QByteArrayView bytes, QString* error = nullptr);

// Reads a plug-in file (at most kMaxFileBytes). std::nullopt when missing, too big or invalid.
std::optional<Plugin> loadPlugin(const QString& path, QString* error = nullptr);

// Expands the placeholders of a template ({stop}, {date}, {time}, {route}, {ticket}, {pos},
// {company}, with an optional zero-padded width for the numbers, e.g. {route:3}; {{ and }} are
// literal braces). A template the reader accepted always expands.
QString expandTemplate(const QString& templ, const Plugin& plugin, const TicketFields& fields);

// The company name a drawing prints: companies[corpIndex], or the first name when the index is
// out of range (no selection), or empty when the plug-in has none.
QString companyName(const Plugin& plugin, qint16 corpIndex);

// Draws the ticket into target: the target becomes the plug-in's size, filled with its
// background, then each element is drawn in order. A barcode whose expanded data its symbology
// cannot encode is left out.
void renderTicket(const Plugin& plugin, const TicketFields& fields, QImage& target);

// Parsed plug-ins by path, re-read only when the file's modification time or size changes, so
// drawing a ticket at every stop does not parse the file again. Rejected files are remembered
// too. Single-threaded, like the rest of the program.
class PluginCache {
public:
    // The plug-in at path, or nullptr when it is missing or rejected.
    std::shared_ptr<const Plugin> get(const QString& path);
    // How many times a file was read and parsed (for tests and benchmarks).
    int parses() const { return m_parses; }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        QDateTime mtime;
        qint64 size = -1;
        std::shared_ptr<const Plugin> plugin;
    };
    QHash<QString, Entry> m_entries;
    int m_parses = 0;
};

// The cache the ZE4_* host functions share.
PluginCache& hostCache();

} // namespace ticket
