/*
 * Checks a route number and two folders, then writes an imported pattern as a fare file and an
 * announcement file. The work that can fail without the disk comes first: number, folders and the
 * fare file's bytes are settled before the one call that writes both files. Each failure returns
 * nullopt with its reason in error.
 */
#include "importer/RouteImport.h"

#include "fare/FareFile.h"
#include "fare/FareOperation.h"
#include "fare/RouteEntry.h"
#include "fare/RouteFilePair.h"
#include "platform/FileErrors.h"

#include <QFileInfo>
#include <algorithm>

bool RouteImport::isRouteNumber(const QString& text)
{
    // all_of is true for an empty range, so empty text has to be refused here.
    if (text.isEmpty() || text.size() > RouteEntry::kRouteDigits) return false;
    // Compares with ASCII digits because QChar::isDigit would also accept full-width ones.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

ImportedRoute RouteImport::pathsFor(
    const QString& number, const QString& fareFolder, const QString& announcementFolder)
{
    const QString name = FareOperation::routeName(number);
    const routefiles::Paths paths = routefiles::named({fareFolder, announcementFolder}, name);
    return {name, paths.fares, paths.announcements};
}

QString RouteImport::folderProblem(const QString& fareFolder, const QString& announcementFolder)
{
    const struct {
        const QString& folder;
        const char16_t* what;
    } folders[] = {{fareFolder, u"運賃データ"}, {announcementFolder, u"放送用データ"}};
    for (const auto& f : folders) {
        // An unset folder is told apart from a missing one, so that the operator is sent to the
        // options. The fare folder is checked first and only the first problem is reported.
        if (f.folder.isEmpty())
            return QStringLiteral("%1のフォルダーが設定されていません（設定... のデータのページ）")
                .arg(QString::fromUtf16(f.what));
        if (!QFileInfo(f.folder).isDir())
            return QStringLiteral("%1のフォルダー %2 がありません").arg(QString::fromUtf16(f.what), f.folder);
    }
    return {};
}

std::optional<ImportedRoute> RouteImport::write(const gtfs::Import& im, const QString& number,
    const QString& fareFolder, const QString& announcementFolder, QString& error)
{
    error.clear();
    if (!isRouteNumber(number)) {
        error = QStringLiteral("系統番号は 1 から 5 桁の数字です");
        return std::nullopt;
    }
    error = folderProblem(fareFolder, announcementFolder);
    if (!error.isEmpty()) return std::nullopt;
    const ImportedRoute route = pathsFor(number, fareFolder, announcementFolder);
    int bad = -1;
    const QByteArray fareBytes = fareFileBytes(im.rows, &bad);
    if (fareBytes.isEmpty()) {
        // bad is a row index from 0 and the message counts from 1, so row 0 is named as stop 1. If
        // it is still -1, no row is to blame and the length is.
        error = bad >= 0 ? unwritableNameText(bad + 1, im.rows[std::size_t(bad)].stopName)
                         : QStringLiteral("停留所が多すぎて運賃ファイルに書けません");
        return std::nullopt;
    }
    const checkedwrite::Failure failure
        = routefiles::write({route.farePath, route.announcementPath}, fareBytes, im.announcementFile);
    if (failure.failed()) {
        error = QStringLiteral("書き込めませんでした: %1")
                    .arg(fileerrors::inJapanese(routefiles::failureText(failure)));
        return std::nullopt;
    }
    // Carries the number as pathsFor normalised it, not as typed.
    return route;
}
