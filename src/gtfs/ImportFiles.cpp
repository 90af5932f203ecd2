/*
 * Hands both files to one joint write and turns its failure into text.
 */
#include "gtfs/ImportFiles.h"

#include "platform/CheckedWrite.h"

namespace gtfs {

bool writeBothFiles(const std::array<std::pair<QString, QByteArray>, 2>& files, QString& error)
{
    const checkedwrite::Failure failure
        = checkedwrite::writeTogether({{files[0].first, files[0].second}, {files[1].first, files[1].second}});
    // One arg call fills both places, so a "%2" inside the path stays literal; on success error is
    // left untouched.
    if (failure.failed()) error = QStringLiteral("%1: %2").arg(failure.path, failure.why);
    return !failure.failed();
}

} // namespace gtfs
