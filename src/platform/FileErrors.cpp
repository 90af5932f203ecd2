#include "platform/FileErrors.h"

#include <cerrno>
#include <cstring>

namespace fileerrors {

namespace {

struct Known {
    int errnoValue;
    const char16_t* text;
};

// The file errors an operator meets, in the words the program uses for them.
constexpr Known kKnown[] = {
    {ENOENT, u"ファイルまたはフォルダーが見つかりません"},
    {ENOTDIR, u"パスの途中がフォルダーではありません"},
    {EISDIR, u"フォルダーです"},
    {EACCES, u"アクセスが許可されていません"},
    {EPERM, u"操作が許可されていません"},
    {ENOSPC, u"ディスクの空き容量がありません"},
    {EDQUOT, u"ディスクの使用量の上限に達しました"},
    {EFBIG, u"ファイルが大きすぎます"},
    {EROFS, u"読み取り専用の場所です"},
    {ENAMETOOLONG, u"ファイル名が長すぎます"},
    {EIO, u"入出力エラーです"},
    {EBUSY, u"ファイルが使用中です"},
};

// Qt's own English for some of them (QFile, QSaveFile), where it does not pass the system's on.
struct QtText {
    const char* english;
    int errnoValue;
};
constexpr QtText kQtTexts[] = {
    {"Filename refers to a directory", EISDIR},
};

QString systemText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

} // namespace

QString textOf(int errnoValue)
{
    for (const Known& known : kKnown) {
        if (known.errnoValue == errnoValue) return QString::fromUtf16(known.text);
    }
    return systemText(errnoValue);
}

QString inJapanese(const QString& systemText)
{
    QString text = systemText;
    for (const QtText& qt : kQtTexts) {
        const QString english = QString::fromLatin1(qt.english);
        if (text.contains(english, Qt::CaseInsensitive))
            text.replace(english, textOf(qt.errnoValue), Qt::CaseInsensitive);
    }
    for (const Known& known : kKnown) {
        const QString english = fileerrors::systemText(known.errnoValue);
        if (!english.isEmpty() && text.contains(english, Qt::CaseInsensitive))
            text.replace(english, QString::fromUtf16(known.text), Qt::CaseInsensitive);
    }
    return text;
}

} // namespace fileerrors
