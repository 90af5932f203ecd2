// Fuzz target for the ticket plug-in reader: arbitrary bytes must never crash, hang or allocate
// without bound; whatever the reader accepts is also drawn.

#include "TicketPlugin.h"
#include "TicketRenderer.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

// fontconfig keeps the patterns of every fallback font it looked up for as long as the process
// lives (Qt's font database holds them); that is a cache, not a leak of the reader's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto plugin = ticket::parsePlugin(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!plugin) return 0;
    const ticket::TicketFields fields {QStringLiteral("みずたま市役所前"), QStringLiteral("04-05-2009"),
        QStringLiteral("08:30:15"), 12, 7, 4, 1};
    QImage image;
    ticket::renderTicket(*plugin, fields, image);
    return 0;
}
