#include "console/VersionText.h"

namespace {
// The year development began; the range in the box runs from here to the current year.
constexpr int kFirstYear = 2026;
} // namespace

QString versionBoxText(const QString& baseName, int major, int minor, int revision, int currentYear)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += QStringLiteral("機種：") + baseName + crlf;
    text += QStringLiteral("バージョン：%1.%2.%3  ServiceRelease 1").arg(major).arg(minor).arg(revision)
        + crlf;
    text += crlf;
    text += QStringLiteral("配布：fareboard プロジェクト（フリーソフトウェア）") + crlf;
    text += QStringLiteral("開発：fareboard developers %1-%2").arg(kFirstYear).arg(currentYear) + crlf;
    return text;
}
