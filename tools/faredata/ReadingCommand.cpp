/*
 * Turns a text, or the rows of an announcement file, into the kana to be spoken and prints one
 * line for each. The arguments settle the input and the dictionary folder, from which a single
 * ReadingStage is built and used for all the texts. Results go to standard output and problems to
 * standard error. An incomplete reading does not stop the run but changes the exit status at the
 * end.
 */
#include "tools/faredata/ReadingCommand.h"

#include "reading/ReadingStage.h"
#include "sound/AnnouncementFile.h"
#include "sound/RecordedVoice.h"

#include <QFileInfo>
#include <cstdio>

namespace readingcommand {
namespace {

void warn(const QString& line)
{
    const QByteArray b = (QStringLiteral("faredata: ") + line + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, std::size_t(b.size()), stderr);
}

} // namespace

int run(const QStringList& args, void (*out)(const QByteArray&), int (*fail)(const QString&))
{
    // A null string means that no input was given yet, which is different from an empty text given
    // as an argument.
    QString input;
    QString folder;
    bool folderGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--folder")) {
            if (i + 1 >= args.size()) return fail(QStringLiteral("--folder needs a folder"));
            folder = args[++i];
            folderGiven = true;
        } else if (input.isNull()) {
            input = args[i];
        } else {
            return fail(QStringLiteral("usage: faredata reading TEXT | FILE.csv [--folder DIR]"));
        }
    }
    if (input.isNull()) return fail(QStringLiteral("usage: faredata reading TEXT | FILE.csv [--folder DIR]"));
    // Checked only when the option was used; otherwise the folder comes from an existing file or
    // stays unset.
    if (folderGiven && !QFileInfo(folder).isDir())
        return fail(QStringLiteral("%1: no such folder").arg(folder));

    // Both conditions must hold: an argument that ends in ".csv" but names no file is read as
    // plain text.
    const bool isFile
        = input.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) && QFileInfo(input).isFile();
    // An announcement file's own folder is the announcement folder, unless told otherwise.
    if (isFile && !folderGiven) folder = QFileInfo(input).path();
    const ReadingStage stage(folder);
    for (const QString& p : stage.dictionaryProblems())
        warn(p);
    // Only a warning, because kana can still be read without the dictionary.
    if (!stage.available()) warn(QStringLiteral("MeCab or its dictionary is missing: only kana can be read"));

    // Once say has cleared this it stays false, so one incomplete line among many gives exit
    // status 1 while the later lines are still read.
    bool complete = true;
    const auto say = [&](const QString& text, const QString& where) {
        const ReadingStage::Result r = stage.read(text);
        // English runs are marked: they are said in English, not read.
        out(((r.runs.isEmpty() ? r.kana : languageruns::marked(r.runs)) + u'\n').toUtf8());
        if (!r.complete) complete = false;
        for (const QString& p : r.problems)
            warn(where + p);
    };
    if (!isFile) {
        say(input, {});
        return complete ? 0 : 1;
    }
    const AnnouncementLoad load = readAnnouncementFile(input);
    // Both load failures return before the first line is printed, so a faulty file gives no
    // partial output.
    if (load.outcome == AnnouncementLoad::Outcome::NotOpened)
        return fail(QStringLiteral("%1: cannot be read").arg(input));
    if (load.outcome == AnnouncementLoad::Outcome::Failed)
        return fail(QStringLiteral("%1: line %2 cannot be read as an announcement").arg(input).arg(load.pos));
    for (qint32 line = 1; line <= load.count && line <= load.rows.size(); ++line) {
        // A line with a recording is not read: its path is printed in brackets, and it cannot make
        // the result incomplete.
        const QString wave = recordedvoice::pathFor(input, line);
        if (!wave.isEmpty()) {
            out((QStringLiteral("[%1]\n").arg(wave)).toUtf8());
            continue;
        }
        say(load.rows[line - 1].speechText, QStringLiteral("%1: line %2: ").arg(input).arg(line));
    }
    return complete ? 0 : 1;
}

} // namespace readingcommand
