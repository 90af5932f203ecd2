// The voice settings file as it is read back: damaged contents, damaged values and files that
// are no files give the defaults and a note, and a voice name the built-in voice's library
// cannot take never reaches it (a long variant name overran libespeak-ng's buffers and ended
// the program at every start).
#include "speech/VoiceSettingsFile.h"
#include "platform/RegularFile.h"
#include "speech/EspeakEngine.h"
#include "speech/EspeakVoiceName.h"
#include "speech/SpeechEngineChoice.h"
#include "tests/support/Fifo.h"
#include "tests/support/RunEvents.h"
#include "tests/support/SpeechChoiceFakes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks which voice names are let through to espeak-ng, then what is read from voice files that
// are damaged, too large or no files, and last how the program starts on such a file. Reading has
// no failure result: what cannot be used is replaced by its default and a note goes into the
// caller's list. The last test follows a refused name from the file through the engine choice,
// where the note comes out as a warning, to the built-in voice speaking with its default.
const QString kBuiltIn = QString::fromUtf16(EspeakEngine::kName);
const QString kAlias = QString::fromUtf16(EspeakEngine::kAlias);

// The folder must exist already. A failed ASSERT leaves this helper alone; the calling test goes
// on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A voice file that chooses the built-in voice with voice and rate 0.3.
QByteArray builtInWith(const QString& voice)
{
    // Built as JSON objects so that quotes and other special characters in voice are escaped.
    // Pitch and volume are left out, so a reader has to fill in their defaults.
    const QJsonObject entry {
        {QStringLiteral("name"), kBuiltIn}, {QStringLiteral("voice"), voice}, {QStringLiteral("rate"), 0.3}};
    return QJsonDocument(
        QJsonObject {{QStringLiteral("engine"), kBuiltIn}, {QStringLiteral("engines"), QJsonArray {entry}}})
        .toJson();
}

// Collects what the code under test writes through qWarning.
class WarningsCaught {
public:
    // A lambda can serve as Qt's handler only if it captures nothing, so it reaches the list
    // through the static pointer, which is set before the handler is installed.
    WarningsCaught()
    {
        s_caught = &m_lines;
        m_before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && s_caught) *s_caught << text;
        });
    }
    // The old handler goes back first, so that no message arrives here once the pointer is
    // cleared.
    ~WarningsCaught()
    {
        qInstallMessageHandler(m_before);
        s_caught = nullptr;
    }
    WarningsCaught(const WarningsCaught&) = delete;
    WarningsCaught& operator=(const WarningsCaught&) = delete;
    QString joined() const { return m_lines.join(u'\n'); }

private:
    static inline QStringList* s_caught = nullptr;
    QStringList m_lines;
    QtMessageHandler m_before = nullptr;
};

TEST(EspeakVoiceName, OnlyNamesOfEspeakNgsOwnFormWithinTheLimitsAreTaken)
{
    // Built from the limits themselves, so the rows follow if a limit changes: a name exactly at
    // the limit passes and one character more is refused.
    const QString limitVariant(espeakvoice::kMaxVariantChars, u'a');
    const QString limitLanguage(espeakvoice::kMaxLanguageChars, u'j');
    // A usable name is a language, whose parts are split by single slashes, and at most one plus
    // sign with a variant after it. A variant that starts with a digit may be one or two digits
    // long: 3 and 12 pass, 123 and 3a do not. Single spaces inside a variant pass; doubled,
    // leading and trailing ones do not.
    const struct {
        QString name;
        bool usable;
    } cases[] = {
        {QStringLiteral("ja"), true},
        {QStringLiteral("ja+f3"), true},
        {QStringLiteral("ja+Mr serious"), true}, // a variant of espeak-ng's with a space
        {QStringLiteral("ja+3"), true},
        {QStringLiteral("ja+12"), true},
        {QStringLiteral("sit/ja"), true},
        {QStringLiteral("roa/pt-BR+klatt_2"), true},
        {QStringLiteral("ja+") + limitVariant, true},
        {QStringLiteral("ja+") + limitVariant.left(espeakvoice::kMaxVariantChars - 1), true},
        {QStringLiteral("ja+") + limitVariant + u'a', false},
        {QStringLiteral("ja+") + QString(37, u'a'), false}, // overran the library's 40 bytes
        {QStringLiteral("ja+") + QString(1000, u'a'), false},
        {limitLanguage, true},
        {limitLanguage + u'j', false},
        {QString(200, u'x'), false},
        {QString(), false},
        {QStringLiteral("ja+"), false},
        {QStringLiteral("+f3"), false},
        {QStringLiteral("ja+123"), false},
        {QStringLiteral("ja+3a"), false},
        {QStringLiteral("ja+a+b"), false},
        {QStringLiteral("ja+Mr  serious"), false},
        {QStringLiteral("ja+f3 "), false},
        {QStringLiteral("ja+ f3"), false},
        {QStringLiteral("../../etc/passwd"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("ja/"), false},
        {QStringLiteral("sit//ja"), false},
        {QStringLiteral("-ja"), false},
        {QStringLiteral("ja\n"), false},
        {QStringLiteral("ja%s"), false},
        {QStringLiteral("じゃ"), false},
        {QStringLiteral("ja+f\u00e9"), false},
        {QString::fromUtf16(u"ja\0x", 4), false},
    };
    // The last row gives its length, 4, so the null character and the x after it are part of the
    // name. Without the length the string would end at ja, which is usable.
    for (const auto& c : cases)
        EXPECT_EQ(espeakvoice::isUsable(c.name), c.usable) << c.name.toStdString();
}

class VoiceSettingsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString voiceFile = voicesettings::pathBeside(dir.filePath(QStringLiteral("fareboard.in4")));
};

TEST_F(VoiceSettingsFileTest, DamagedContentsOrValuesGiveTheirDefaultsAndANote)
{
    // Expected wherever just the voice is refused: the entry stays with its rate of 0.3, and the
    // voice goes back to its default.
    SpeechSettings builtInRate;
    builtInRate.engine = kBuiltIn;
    builtInRate.rate = 0.3;
    const auto only = [](const SpeechSettings& s) {
        VoiceSettings v;
        v.engine = kBuiltIn;
        v.byEngine[s.engine] = s;
        return v;
    };
    // An entry with a name and nothing but defaults, for the rows where the one value given is
    // refused.
    SpeechSettings speechd;
    speechd.engine = QStringLiteral("speechd");
    // An expected value of {} means that nothing in the file was used; the other rows lose a
    // single value and keep the rest. The cut at 30 bytes ends the JSON before its closing
    // brackets. The raw strings with the delimiter j need it because the engine name ends in a
    // bracket followed by a quote, which would close a plain raw string.
    const struct {
        const char* what;
        QByteArray bytes;
        VoiceSettings expected;
        QString note; // empty: none
    } cases[] = {
        {"not JSON", "not json at all", {}, QStringLiteral("内容が正しくない")},
        {"empty", "", {}, QStringLiteral("内容が正しくない")},
        {"an array", "[1,2]", {}, QStringLiteral("内容が正しくない")},
        {"cut short", builtInWith(QStringLiteral("ja")).left(30), {}, QStringLiteral("内容が正しくない")},
        {"wrong types", R"({"engine":42,"engines":"x"})", {}, QStringLiteral("一覧でない")},
        {"a variant that overran the library", builtInWith(QStringLiteral("ja+") + QString(37, u'a')),
            only(builtInRate), QStringLiteral("使えない名前")},
        {"a path", builtInWith(QStringLiteral("../../../../etc/passwd")), only(builtInRate),
            QStringLiteral("使えない名前")},
        {"a voice that is a number",
            R"j({"engine":"内蔵 (espeak-ng)","engines":[{"name":"内蔵 (espeak-ng)","voice":7,"rate":0.3}]})j",
            only(builtInRate), QStringLiteral("文字列でない")},
        {"an absurd rate",
            R"j({"engine":"内蔵 (espeak-ng)","engines":[{"name":"内蔵 (espeak-ng)","rate":1e300,"pitch":-1e300}]})j",
            [] {
                // A number out of range is moved to the nearest end, 1e300 to 1.0 and -1e300 to
                // -1.0, unlike a value of the wrong type, which gives way to the default.
                VoiceSettings v;
                v.engine = QString::fromUtf16(EspeakEngine::kName);
                v.byEngine[v.engine] = SpeechSettings {v.engine, {}, 1.0, -1.0, SpeechSettings {}.volume};
                return v;
            }(),
            QStringLiteral("範囲を外れている")},
        {"a rate in words", R"({"engines":[{"name":"speechd","rate":"fast"}]})",
            [&] {
                // The file names no engine, so engine stays at its default while the speechd entry
                // is kept.
                VoiceSettings v;
                v.byEngine[speechd.engine] = speechd;
                return v;
            }(),
            QStringLiteral("数でない")},
        {"a system voice name of 200 characters",
            QByteArray(R"({"engines":[{"name":"speechd","voice":")") + QByteArray(200, 'v') + R"("}]})",
            [&] {
                // A system engine's voice need not have espeak-ng's form, but its length is
                // limited too: 200 plain letters are refused.
                VoiceSettings v;
                v.byEngine[speechd.engine] = speechd;
                return v;
            }(),
            QStringLiteral("使えない名前")},
        {"as written", builtInWith(QStringLiteral("ja+f3")),
            [&] {
                // The counterpart to the refused names: the same file with a usable voice is read
                // in full and without a note, so the refusals above are due to the name.
                SpeechSettings s = builtInRate;
                s.voice = QStringLiteral("ja+f3");
                return only(s);
            }(),
            {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(voiceFile, c.bytes);
        QStringList notes;
        EXPECT_EQ(voicesettings::read(voiceFile, &notes), c.expected);
        if (c.note.isEmpty()) {
            EXPECT_TRUE(notes.isEmpty()) << notes.join(u'\n').toStdString();
        } else {
            ASSERT_FALSE(notes.isEmpty());
            // One file may give several notes, so the expected words are looked for in all of
            // them, while the file's path has to be in the first.
            EXPECT_TRUE(notes.join(u'\n').contains(c.note)) << notes.join(u'\n').toStdString();
            EXPECT_TRUE(notes.front().contains(QDir::toNativeSeparators(voiceFile)))
                << "the note names the file";
        }
    }
}

TEST_F(VoiceSettingsFileTest, AFileTooLargeOrNoFileGivesTheDefaultsAndANoteAndAPipeIsNotWaitedOn)
{
    QStringList notes;
    EXPECT_EQ(voicesettings::read(voiceFile, &notes), VoiceSettings {});
    EXPECT_TRUE(notes.isEmpty()) << "no file yet is the usual case: nothing to say";

    // Valid JSON behind a run of spaces: read whole, it would be taken.
    const QByteArray valid = builtInWith(QStringLiteral("ja"));
    // The limit is inclusive: a file of exactly kMaxFileBytes is read and one byte more is
    // refused. The spaces fill the file up to size, and JSON allows them in front, so the size is
    // the only difference between the two.
    for (const qint64 size : {voicesettings::kMaxFileBytes, voicesettings::kMaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        writeBytes(voiceFile, QByteArray(size - valid.size(), ' ') + valid);
        notes.clear();
        const VoiceSettings read = voicesettings::read(voiceFile, &notes);
        if (size <= voicesettings::kMaxFileBytes) {
            EXPECT_EQ(read.engine, kBuiltIn);
            EXPECT_TRUE(notes.isEmpty());
        } else {
            EXPECT_EQ(read, VoiceSettings {});
            ASSERT_EQ(notes.size(), 1);
            EXPECT_TRUE(notes.front().contains(QStringLiteral("大きすぎる")));
        }
    }

    ASSERT_TRUE(QFile::remove(voiceFile));
    ASSERT_TRUE(QDir().mkpath(voiceFile));
    notes.clear();
    EXPECT_EQ(voicesettings::read(voiceFile, &notes), VoiceSettings {});
    ASSERT_EQ(notes.size(), 1) << "a folder in its place";
    EXPECT_TRUE(notes.front().contains(QStringLiteral("読めない")));

    // The folder is empty, so rmdir can take it away and free the name for the pipe.
    ASSERT_TRUE(QDir().rmdir(voiceFile));
    ASSERT_TRUE(fifo::make(voiceFile));
    notes.clear();
    VoiceSettings read;
    // Opening a pipe for reading normally waits until someone writes to it, so a plain call could
    // hang the test for good; endsInTime reports whether the read came to an end.
    EXPECT_TRUE(fifo::endsInTime(voiceFile, [&] { read = voicesettings::read(voiceFile, &notes); }));
    EXPECT_EQ(read, VoiceSettings {});
    ASSERT_EQ(notes.size(), 1) << "a pipe in its place";
    EXPECT_TRUE(notes.front().contains(regularfile::notAFileText()));
}

// The program's start with such a file, on the real libespeak-ng: the choice reads the file and
// the built-in voice comes up with its default voice and speaks.
TEST_F(VoiceSettingsFileTest, AVoiceNameTheLibraryCannotTakeStartsTheBuiltInVoiceWithItsDefault)
{
    // Variants of 37 and 500 characters, a language of 100, and a path: names refused for their
    // length and one refused for its form.
    const QString cases[] = {
        QStringLiteral("ja+") + QString(37, u'a'),
        QStringLiteral("ja+") + QString(500, u'x'),
        QString(100, u'j'),
        QStringLiteral("../../../../etc/passwd"),
    };
    ManualTime clock;
    FakeAudioOutput audio {clock};
    FakeSystemEngines system;
    for (const QString& voice : cases) {
        SCOPED_TRACE(voice.toStdString());
        writeBytes(voiceFile, builtInWith(voice));
        // Has to stand before the choice, whose constructor reads the file and gives the warning.
        const WarningsCaught warnings;
        SpeechEngineChoice choice(audio, voiceFile, system.engines());
        // A refused voice does not cost the engine its place: the file's choice of the built-in
        // voice still holds.
        ASSERT_EQ(choice.engineInUse(), kBuiltIn);
        bool done = false;
        bool up = false;
        choice.create([&](bool ok) {
            done = true;
            up = ok;
        });
        ASSERT_TRUE(runEventsUntil([&] { return done; }, 5000));
        EXPECT_TRUE(up);
        // Once up, the engine reports the voice it really uses, so the refused name is gone from
        // the settings as well.
        EXPECT_EQ(choice.settings().voice, QString::fromLatin1(EspeakEngine::kDefaultVoice));
        EXPECT_DOUBLE_EQ(choice.settings().rate, 0.3) << "the rest of the file is kept";
        EXPECT_TRUE(warnings.joined().contains(QStringLiteral("使えない名前")))
            << warnings.joined().toStdString();
        // The rounds share one audio output; what it has opened so far is forgotten, so that the
        // wait below is met by this round's speech.
        audio.opened.clear();
        choice.speak(QStringLiteral("つぎは、しおみ です。"));
        EXPECT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));
        // Ends the engine before the next round rewrites the file and builds another choice on the
        // same audio output.
        choice.release();
    }
}

} // namespace
