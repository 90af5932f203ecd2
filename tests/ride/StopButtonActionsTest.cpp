// The stop button's menu entries: the chime's file and the line are taken into the settings
// only when the operator chose something usable, and the owner is told to save them.
#include "ride/StopButtonActions.h"
#include "ride/ExhibitSettings.h"
#include "ride/StopRequest.h"

#include "tests/support/FakeDialogs.h"
#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Triggers the chime and line entries with answers queued in FakeDialogs, then checks what reached
// the ExhibitSettings and how often callChosen told the owner to save. Each case builds a new
// StopMenu, so no answer, message or setting carries over. An answer must be queued before its
// entry is triggered.
struct StopMenu {
    StopRequest request;
    QWidget board;
    FakeDialogs dialogs;
    ExhibitSettings settings;
    // Declared last because members are built in order: the four objects it is given exist before
    // it and outlive it.
    StopButtonActions actions {request, board, dialogs, settings};
};

TEST(StopButtonActions, AChosenChimeFileIsKeptAndACancelOrAFolderIsNot)
{
    QTemporaryDir dir;
    const QString chime = dir.filePath(QStringLiteral("pinpon.wav"));
    {
        // The block closes the file before it is chosen. It stays empty, and is kept all the same.
        QFile f(chime);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* what;
        QString answer;
        QString kept;
        int saves;
        int warnings;
    };
    // A cancelled file dialog answers with an empty path and passes silently. A folder or an
    // overlong path gives one warning, and neither is stored nor saved.
    const Case cases[] = {
        {"cancelled", QString(), QString(), 0, 0},
        {"a folder", dir.path(), QString(), 0, 1},
        {"a path too long", QString(ExhibitSettings::kMaxStopChimeChars + 1, QLatin1Char('a')), QString(), 0,
            1},
        {"a file", chime, chime, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopMenu m;
        QSignalSpy saves(&m.actions, &StopButtonActions::callChosen);
        m.dialogs.paths.push_back(c.answer);
        m.actions.chimeAction()->trigger();
        EXPECT_EQ(m.settings.stopChime, c.kept);
        EXPECT_EQ(saves.count(), c.saves);
        EXPECT_EQ(m.dialogs.messages.size(), c.warnings);
        EXPECT_TRUE(m.board.actions().contains(m.actions.chimeAction()));
    }
}

TEST(StopButtonActions, TheLineIsAskedWithTheCurrentOneAndTheDefaultIsStoredAsEmpty)
{
    struct Case {
        const char* what;
        std::optional<QString> answer;
        QString stored;
        int saves;
    };
    // Here a cancel is nullopt, because an empty text is a real answer: it brings back the default
    // line. The default is stored as empty too. In the folded case the break and the space after
    // it become one space, and the outer spaces go. One character over the limit leaves the old
    // line.
    const Case cases[] = {
        {"cancelled", std::nullopt, QStringLiteral("前の文"), 0},
        {"a new line, spaces and breaks folded", QStringLiteral(" 次、停車します。\n ありがとう "),
            QStringLiteral("次、停車します。 ありがとう"), 1},
        {"the default line", QStringLiteral("次、止まります。"), QString(), 1},
        {"emptied", QString(), QString(), 1},
        {"too long", QString(ExhibitSettings::kMaxStopLineChars + 1, QChar(u'あ')), QStringLiteral("前の文"),
            0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopMenu m;
        // Set beforehand so that an unchanged line can be told from an emptied one.
        m.settings.stopLine = QStringLiteral("前の文");
        QSignalSpy saves(&m.actions, &StopButtonActions::callChosen);
        m.dialogs.textAnswers.push_back(c.answer);
        m.actions.lineAction()->trigger();
        ASSERT_EQ(m.dialogs.prompts.size(), 1);
        // The part after the bar is the text the dialog starts with.
        EXPECT_TRUE(m.dialogs.prompts[0].endsWith(QStringLiteral("|前の文")))
            << m.dialogs.prompts[0].toStdString();
        EXPECT_EQ(m.settings.stopLine, c.stored);
        EXPECT_EQ(saves.count(), c.saves);
    }
}

} // namespace
