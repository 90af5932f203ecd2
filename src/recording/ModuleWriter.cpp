/*
 * Returns a factory that resolves the module's entry point at each call and gives the caller sole
 * ownership of the writer it makes.
 */
#include "recording/ModuleWriter.h"

#include "platform/PluginLoad.h"

namespace recording {

WriterFactory moduleWriters(const QString& module)
{
    return [module](QString* error) -> std::unique_ptr<VideoWriter> {
        using NewWriter = VideoWriter* (*)(int);
        QString why;
        const auto make = reinterpret_cast<NewWriter>(pluginload::resolve(module, kRecorderFactory, &why));
        VideoWriter* writer = make ? make(kVideoWriterInterface) : nullptr;
        if (!writer) {
            // The entry point was found but gave no writer for this interface number; otherwise
            // why already holds the message from resolve.
            if (make) why = QStringLiteral("%1 の版が合いません").arg(module);
            if (error) *error = QStringLiteral("録画の部品を使えません: %1").arg(why);
            return nullptr;
        }
        return std::unique_ptr<VideoWriter>(writer);
    };
}

} // namespace recording
