/*
 * Stores the display settings as short "key=value" lines in a file next to the main settings file.
 * format() and write() produce it; read() opens it with a size limit and hands the bytes to
 * parse(), which starts from defaults and lets each good line replace one value. A bad file or
 * line never stops the program from getting settings: the caller gets defaults where needed and a
 * note saying why.
 */
#include "ride/ExhibitSettings.h"

#include "platform/CheckedWrite.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QStringDecoder>
#include <cmath>

namespace exhibit {

namespace {

constexpr qint64 kMaxFileBytes = 4096;

// A text as one line's value: line breaks become spaces, the ends trimmed (as the reader does).
QByteArray oneLine(const QString& text)
{
    // Each break becomes its own space, so "A\r\nB" turns into "A", two spaces and "B". A break
    // left in would start a new line and be parsed as another key.
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed().toUtf8();
}

// A UTF-8 text of at most maxChars characters into *out; false when it is not one.
bool takeText(const QByteArray& value, int maxChars, QString* out)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(value);
    // The error is asked after the text is made, because the decoder converts only when its result
    // becomes a QString. The size counts UTF-16 units, so an emoji outside the basic plane takes
    // two. *out is untouched on failure.
    if (utf8.hasError() || text.size() > maxChars || text.contains(QChar(0))) return false;
    *out = text;
    return true;
}

} // namespace

QString settingsPathBeside(const QString& settingsPath)
{
    const QFileInfo info(settingsPath);
    // Only the last suffix is replaced: "board.v2.ini" gives "board.v2.view", in the same folder.
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".view"));
}

QByteArray format(const ExhibitSettings& settings)
{
    QByteArray out;
    // The shortest form that reads back as the same double, so 1.1 is written as 1.1 and repeated
    // saving does not shift the scale.
    out += "scale=" + QByteArray::number(settings.scale, 'g', QLocale::FloatingPointShortest) + '\n';
    out += "fullScreen=" + QByteArray(settings.fullScreen ? "1" : "0") + '\n';
    out += "dwellMs=" + QByteArray::number(settings.dwellMs) + '\n';
    if (settings.stopButton) out += "stopButton=1\n";
    if (!settings.stopChime.isEmpty()) out += "stopChime=" + oneLine(settings.stopChime) + '\n';
    if (!settings.stopLine.isEmpty()) out += "stopLine=" + oneLine(settings.stopLine) + '\n';
    return out;
}

namespace {

// Takes one "key=value" line into settings; false when it is a known key with a value that is
// not one, or no "key=value" at all. Unknown keys are another version's and pass.
bool take(const QByteArray& line, ExhibitSettings& settings)
{
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) return false;
    const QByteArray key = line.left(eq).trimmed();
    const QByteArray value = line.mid(eq + 1).trimmed();
    bool ok = false;
    if (key == "scale") {
        const double v = value.toDouble(&ok);
        // A value out of range is refused, not clamped. isfinite() is needed because NaN compares
        // false with both limits and would pass them.
        if (!ok || !std::isfinite(v) || v < ExhibitSettings::kMinScale || v > ExhibitSettings::kMaxScale)
            return false;
        settings.scale = v;
    } else if (key == "fullScreen") {
        if (value != "0" && value != "1") return false;
        settings.fullScreen = value == "1";
    } else if (key == "dwellMs") {
        const int v = value.toInt(&ok);
        if (!ok || v < ExhibitSettings::kMinDwellMs || v > ExhibitSettings::kMaxDwellMs) return false;
        settings.dwellMs = v;
    } else if (key == "stopButton") {
        if (value != "0" && value != "1") return false;
        settings.stopButton = value == "1";
    } else if (key == "stopChime") {
        return takeText(value, ExhibitSettings::kMaxStopChimeChars, &settings.stopChime);
    } else if (key == "stopLine") {
        return takeText(value, ExhibitSettings::kMaxStopLineChars, &settings.stopLine);
    }
    return true;
}

} // namespace

// A bad line is skipped and leaves its setting as it was; a later good line for the same key wins.
// "fullScreen=1", "fullScreen=yes", "dwellMs=x" gives full screen on, the default dwell and
// *badLine 2, the first bad line counted from 1.
ExhibitSettings parse(const QByteArray& bytes, int* badLine)
{
    ExhibitSettings settings;
    if (badLine) *badLine = 0;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the '\r' of files saved with Windows line ends.
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || take(line, settings)) continue;
        if (badLine && *badLine == 0) *badLine = int(i + 1);
    }
    return settings;
}

ExhibitSettings read(const QString& path, QString* note)
{
    const auto noted = [&](const QString& why) {
        if (note)
            *note = QStringLiteral("表示の設定 %1 を読めません（%2）。既定の値を使います。").arg(path, why);
    };
    if (note) note->clear();
    QFile file(path);
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        // No file yet is the first start, not a fault.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) noted(opened.errorText);
        return {};
    }
    // One byte more than allowed is requested, which tells a file of exactly 4096 bytes from a
    // longer one. A longer file is dropped whole, as a cut line could pass for a valid value.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        noted(QStringLiteral("%1 バイトを超えています").arg(kMaxFileBytes));
        return {};
    }
    int badLine = 0;
    ExhibitSettings settings = parse(bytes, &badLine);
    // Unlike the failures above, the settings from the good lines are kept and returned along with
    // the note.
    if (badLine > 0) noted(QStringLiteral("%1 行目").arg(badLine));
    return settings;
}

QString write(const QString& path, const ExhibitSettings& settings)
{
    return checkedwrite::writeFile(path, format(settings));
}

} // namespace exhibit
