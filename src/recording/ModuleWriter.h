#pragma once
// Video writers made by the recorder module (fareboard-recorder, with FFmpeg's libraries),
// loaded at the first recording rather than at start-up.

#include "recording/VideoWriter.h"

#include <QString>
#include <functional>
#include <memory>

namespace recording {

// Makes a writer, or gives nullptr and says why in *error (Japanese).
using WriterFactory = std::function<std::unique_ptr<VideoWriter>(QString* error)>;

// Writers from the module of that name (the program's own by default).
WriterFactory moduleWriters(const QString& module = QString::fromLatin1(kRecorderModule));

} // namespace recording
