// The recorder module: the one function the program looks up in it (see VideoWriter.h).
#include "recording/VideoFileWriter.h"
#include "recording/VideoWriter.h"

extern "C" Q_DECL_EXPORT VideoWriter* fareboard_recorder_new_writer(int interfaceVersion)
{
    if (interfaceVersion != recording::kVideoWriterInterface) return nullptr;
    return new VideoFileWriter();
}
