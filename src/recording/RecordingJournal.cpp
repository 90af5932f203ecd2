/*
 * Keeps a small text file with one line per recording under way: temporary name, tab, final name.
 * note and forget read the whole list, change it and write it back. At the next program start
 * recoverLeftovers gives the files still listed a proper name, and describe turns the outcome into
 * text for the operator. An empty path means no journal, and then nothing is read or written.
 */
#include "recording/RecordingJournal.h"

#include "platform/CheckedWrite.h"
#include "platform/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A journal holds a line or two; anything longer is not ours.
constexpr qint64 kMaxJournalBytes = qint64(64) * 1024;
} // namespace

RecordingJournal::RecordingJournal(QString path)
    : m_path(std::move(path))
{
}

// The last ending alone is replaced: "board.ini" gives "board.recording" in the same folder.
QString RecordingJournal::pathBeside(const QString& settingsPath)
{
    const QFileInfo settings(settingsPath);
    return settings.dir().filePath(settings.completeBaseName() + QStringLiteral(".recording"));
}

// A missing or unreadable journal reads as an empty one.
std::vector<RecordingJournal::Entry> RecordingJournal::read() const
{
    std::vector<Entry> entries;
    if (m_path.isEmpty()) return entries;
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly)) return entries;
    const QByteArray bytes = file.read(kMaxJournalBytes);
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips lines without a tab or with no temporary name, including the empty piece after the
        // last newline.
        if (tab <= 0) continue;
        entries.push_back({QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1))});
    }
    return entries;
}

bool RecordingJournal::write(const std::vector<Entry>& entries) const
{
    if (m_path.isEmpty()) return false;
    // An empty list removes the file; one that is already gone counts as success.
    if (entries.empty()) return !QFileInfo::exists(m_path) || QFile::remove(m_path);
    QByteArray bytes;
    for (const Entry& e : entries)
        bytes += e.part.toUtf8() + '\t' + e.final.toUtf8() + '\n';
    return checkedwrite::writeFile(m_path, bytes).isEmpty();
}

bool RecordingJournal::note(const QString& partPath, const QString& finalPath)
{
    if (m_path.isEmpty()) return false;
    std::vector<Entry> entries = read();
    entries.push_back({partPath, finalPath});
    return write(entries);
}

void RecordingJournal::forget(const QString& partPath)
{
    std::vector<Entry> entries = read();
    // Takes out each entry with this temporary name, as note does not look for duplicates.
    std::erase_if(entries, [&](const Entry& e) { return e.part == partPath; });
    write(entries);
}

QString RecordingJournal::freeName(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    const QString base = info.dir().filePath(info.completeBaseName());
    const QString ending = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    // "ride.mp4" is tried as "ride (中断).mp4", then "ride (中断 2).mp4" and so on.
    for (int n = 1;; ++n) {
        QString name = n == 1 ? QStringLiteral("%1 (中断)%2").arg(base, ending)
                              : QStringLiteral("%1 (中断 %2)%3").arg(base).arg(n).arg(ending);
        // exists() follows links and is false for a dangling one, so links are tested separately
        // to count as taken.
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
    }
}

// Has to run before a new recording is noted: it would take that recording's temporary file for a
// leftover, and it empties the whole journal at the end.
std::vector<RecordingJournal::Recovered> RecordingJournal::recoverLeftovers()
{
    std::vector<Recovered> recovered;
    const std::vector<Entry> entries = read();
    for (const Entry& e : entries) {
        // Only a regular file under the temporary name is ours to rename.
        if (!QFileInfo(e.part).isFile() || QFileInfo(e.part).isSymLink()) continue;
        Recovered r;
        r.from = e.part;
        // A file already under the final name is kept, and the leftover goes beside it under a
        // free name.
        const QString to
            = QFileInfo::exists(e.final) || QFileInfo(e.final).isSymLink() ? freeName(e.final) : e.final;
        // QFile::rename never replaces a file that is there.
        QFile file(e.part);
        if (file.rename(to))
            r.to = to;
        else
            r.error = fileerrors::inJapanese(file.errorString());
        // A failed rename is reported too; its empty "to" tells describe to name the temporary
        // file instead.
        recovered.push_back(r);
    }
    // Cleared whatever became of the entries, so a leftover is reported once.
    if (!entries.empty()) write({});
    return recovered;
}

QString RecordingJournal::describe(const std::vector<Recovered>& recovered)
{
    // Empty text tells RecordingControls that there is nothing to show.
    if (recovered.empty()) return {};
    QStringList lines;
    lines << QStringLiteral("前回の録画は終わらないうちにミモザが止まりました。");
    for (const Recovered& r : recovered) {
        if (!r.to.isEmpty())
            lines << QStringLiteral("ここまでの動画を %1 として残しました。").arg(r.to);
        else
            lines << QStringLiteral("ここまでの動画は %1 にあります (名前を変えられません: %2)。")
                         .arg(r.from, r.error);
    }
    return lines.join(QLatin1Char('\n'));
}
