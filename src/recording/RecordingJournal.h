#pragma once
// The recordings under way, noted in a small file beside the settings file, so that a program
// that ended without finishing its recording (killed, a power cut) finds the file at its next
// start. A recording is written under a hidden temporary name (".ride.mp4.ab12cd.part") and is
// renamed when it ends; a file left under that name still plays up to its last half second, and
// the next start gives it its own name ("ride.mp4", or "ride (中断).mp4" when that is taken).
// One line per recording: the temporary file, a tab, the chosen file (UTF-8).

#include <QString>
#include <QStringList>

class RecordingJournal {
public:
    // An empty path: nothing is noted and nothing found.
    explicit RecordingJournal(QString path = {});

    // The journal beside the settings file (fareboard.in4 -> fareboard.recording).
    static QString pathBeside(const QString& settingsPath);

    const QString& path() const { return m_path; }
    // A recording begins writing partPath, to become finalPath. False when the note could not
    // be written (the recording goes on; only a leftover would not be found).
    bool note(const QString& partPath, const QString& finalPath);
    // The recording of partPath has ended (its file renamed or gone).
    void forget(const QString& partPath);

    struct Recovered {
        QString from; // the temporary file found
        QString to; // its name now; empty when it could not be renamed
        QString error; // why not (Japanese)
    };
    // Every noted recording whose temporary file is still there, renamed to its own name (or
    // "name (中断).ext", "name (中断 2).ext", ... when that is taken); the journal emptied.
    std::vector<Recovered> recoverLeftovers();
    // The Japanese message about them, for the operator; empty when there were none.
    static QString describe(const std::vector<Recovered>& recovered);
    // The name a leftover takes when finalPath is already there.
    static QString freeName(const QString& finalPath);

private:
    struct Entry {
        QString part;
        QString final;
    };
    std::vector<Entry> read() const;
    bool write(const std::vector<Entry>& entries) const;

    QString m_path;
};
