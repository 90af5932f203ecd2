/*
 * Turns lines of the form 表記,よみ into a table from the normalised written form to its katakana
 * reading, and finds the longest written form that starts at a position of a text. readFolder()
 * locates, checks and decodes the file, then hands its text to parse(), which passes the good
 * lines to add() and collects the others as problems. add() keeps m_longest in step with the
 * table, and longestMatch() relies on it as the bound of its search.
 */
#include "ReadingDictionary.h"

#include "FileNames.h"
#include "KanaText.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {
// A reading dictionary is a short list of names; anything far larger is not one.
constexpr qint64 kMaxFileBytes = qint64 {4} * 1024 * 1024;
} // namespace

ReadingDictionary::ReadingDictionary(const QList<std::pair<QString, QString>>& entries)
{
    for (const auto& [written, reading] : entries)
        add(written, reading);
}

// A written form added twice keeps the later reading, since insert() replaces the value.
void ReadingDictionary::add(const QString& written, const QString& reading)
{
    // Keys are matched against the normalised text (full-width letters and digits as ASCII).
    m_entries.insert(written.normalized(QString::NormalizationForm_KC), kanatext::toKatakana(reading));
    // Measured on the normalised key, whose length can differ from what was written: ㍿ becomes the
    // four characters 株式会社.
    m_longest = std::max(m_longest, written.normalized(QString::NormalizationForm_KC).size());
}

ReadingDictionary ReadingDictionary::parse(const QString& text, const QString& fileName)
{
    ReadingDictionary d;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        // trimmed() does not take a byte order mark away; left in, it would become part of the
        // first key or hide a leading #.
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
        const auto problem = [&](const QString& why) {
            d.m_problems << QStringLiteral("%1 %2行目: %3（%4）").arg(fileName).arg(i + 1).arg(why, trimmed);
        };
        const QStringList fields = trimmed.split(u',');
        // A line without a comma gives one field and a second comma gives three, so neither part
        // can contain an ASCII comma.
        if (fields.size() != 2) {
            problem(QStringLiteral("「表記,よみ」の形ではありません"));
            continue;
        }
        const QString written = fields[0].trimmed();
        const QString reading = fields[1].trimmed();
        if (written.isEmpty()) {
            problem(QStringLiteral("表記がありません"));
            continue;
        }
        if (!kanatext::isReading(reading)) {
            problem(QStringLiteral("よみはかなで書いてください"));
            continue;
        }
        d.add(written, reading);
    }
    return d;
}

ReadingDictionary ReadingDictionary::readFolder(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty()) return {};
    // Named in any case, as the announcement files are (READING.TXT from a case-blind disk).
    const QString separated = folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
    QFile file(pathIgnoringCase(separated, fileName));
    if (!file.exists()) return {};
    ReadingDictionary d;
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        d.m_problems << QStringLiteral("%1: %2").arg(fileName, opened.errorText);
        return d;
    }
    // Checked before the read, so that an oversized file is reported and not cut off in the middle
    // of an entry.
    if (file.size() > kMaxFileBytes) {
        d.m_problems << QStringLiteral("%1: ファイルが大きすぎます").arg(fileName);
        return d;
    }
    const QByteArray bytes = file.read(kMaxFileBytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The error state is known only after the decoding above has run.
    if (utf8.hasError()) {
        d.m_problems << QStringLiteral("%1: UTF-8 ではありません").arg(fileName);
        return d;
    }
    return parse(text, fileName);
}

// Tries lengths downwards, so the first hit is the longest. With entries 駅 and 駅前 and the text
// 駅前行き at 0, it starts at min(2, 4) = 2 and returns 2 without trying 駅. With no hit, or pos at the
// end, it returns 0 and leaves kana untouched.
qsizetype ReadingDictionary::longestMatch(QStringView text, qsizetype pos, QString* kana) const
{
    const qsizetype most = std::min(m_longest, text.size() - pos);
    for (qsizetype n = most; n > 0; --n) {
        const auto it = m_entries.constFind(text.mid(pos, n).toString());
        if (it != m_entries.constEnd()) {
            if (kana) *kana = *it;
            return n;
        }
    }
    return 0;
}
