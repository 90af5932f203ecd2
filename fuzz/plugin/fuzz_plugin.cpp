// Fuzz target for the ticket plug-in reader: arbitrary bytes must never crash, hang or allocate
// without bound; whatever the reader accepts is also drawn.

#include "ticket/TicketPlugin.h"
#include "ticket/TicketRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// fontconfig keeps the patterns of every fallback font it looked up for as long as the process
// lives (Qt's font database holds them); that is a cache, not a leak of the reader's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

QGuiApplication* application = nullptr;

void closeApplication()
{
    delete application;
    application = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);
    // Qt's FreeType faces live in per-thread storage that Qt frees while the application is
    // destroyed, provided the storage itself still exists then. Bring the text engine up now,
    // so that storage is made first, then have the application closed before it at exit;
    // otherwise every face it loaded would stand in the leak report.
    QImage warmUp(8, 8, QImage::Format_RGB32);
    QPainter(&warmUp).drawText(0, 8, QStringLiteral("0"));
    std::atexit(closeApplication);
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
