// The options dialog: window, pages, lists, enabling rules (by click and from the store),
// pickers, live editing of the store and the layout of every page.
#include "tests/support/OptionsFixtures.h"
#include "ticket/TicketPluginSelection.h"

#include "tests/support/AccessibleTree.h"

#include "board/BoardOptions.h"
#include "digits/PreviewDigit.h"
#include "options/BoardPage.h"
#include "options/DataFoldersPage.h"
#include "options/DigitsPage.h"
#include "options/OptionsDialog.h"
#include "options/SoundsPage.h"
#include "options/StopNamePage.h"
#include "options/TicketPreviewPage.h"
#include "settings/OptionStore.h"
#include "settings/SettingsImage.h"
#include "settings/SettingsValues.h"
#include "tests/support/SettingsFieldAt.h"
#include "tests/support/WidgetTidiness.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog is built over the store and the plug-in selection alone, so what a test sees on the
// board or the backlight gets there through the store and the applier. The order of the members
// matters: they are destroyed in reverse, so the dialog goes before the pickers, the selection and
// the store that it was given.
struct DialogFixture : ::testing::Test {
    OptionStore store;
    FakeBoard panel;
    FakeBacklight backlight;
    // No test body names this object, yet the tests that look at the backlight or the sign after
    // OK depend on it: it joins the store to the board's window and the backlight state, which the
    // dialog is never handed.
    BoardOptions applier {store, panel.window, backlight.state};
    FakeTicketConsole console;
    ticket::PluginCache plugins;
    TicketPluginSelection plugin {plugins};
    FixedClock clock;
    FakeDialogs pickers;
    std::unique_ptr<OptionsDialog> dlg;
    // The page pointers are borrowed from the dialog and filled in by SetUp(). They are good as
    // long as dlg holds that same dialog, so a test that replaced dlg would have to fetch them
    // again.
    DataFoldersPage* foldersPage = nullptr;
    BoardPage* boardPage = nullptr;
    DigitsPage* digitsPage = nullptr;
    StopNamePage* signPage = nullptr;
    SoundsPage* soundsPage = nullptr;

    // The order counts: the clock is set first because the start values take the fixed ticket date
    // from it, and the store is filled before the dialog is made from it. The pages can be fetched
    // once the dialog exists.
    void SetUp() override
    {
        clock.at = QDateTime(QDate(2009, 4, 5), QTime(10, 0));
        // The store as the program starts it, then the dialog.
        OptionsDialog::setStartValues(store, clock);
        dlg = std::make_unique<OptionsDialog>(store, plugin);
        // From here a pick button gets its answer from the queues in the fake, so a test must fill
        // pickers.paths or pickers.colours before it clicks. The dialog holds a plain pointer to
        // the fake.
        dlg->setPickers(&pickers);
        foldersPage = dlg->dataFoldersPage();
        boardPage = dlg->boardPage();
        digitsPage = dlg->digitsPage();
        signPage = dlg->stopNamePage();
        soundsPage = dlg->soundsPage();
    }
    // The five lists of the information digits: the four fare windows, the data column.
    std::array<QComboBox*, 5> infoLists() const
    {
        // The first four entries stand at the index of the check box that governs them, 0 to 3.
        // The fifth, the data column, has no check box of its own and follows number 3 together
        // with the fourth list.
        return {digitsPage->slotList(0), digitsPage->slotList(1), digitsPage->slotList(2),
            digitsPage->slotList(3), digitsPage->dataColumnList()};
    }
};

// Reads the texts row by row, so the result keeps the order of the list and its indexes equal the
// row numbers. A list without rows gives an empty result.
QStringList items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out.append(c->itemText(i));
    return out;
}

TEST_F(DialogFixture, WindowHasNoCloseBoxAndOnlyOkHidesIt)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(dlg->size(), QSize(638, 374));
    // Equal minimum and maximum sizes are how Qt fixes the size of a window, so the user can't
    // resize it.
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    EXPECT_FALSE(dlg->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dlg->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dlg->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(dlg->isVisible()); // created hidden

    dlg->show();
    // QDialog answers Escape by calling reject(), so the key and the direct call try the same way
    // out from both ends. Either would normally hide the dialog; here it must still be visible
    // after both.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &escape);
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
    // A refused way out must not apply anything either: a replay on the backlight at this point
    // would mean that the options had gone to the board without OK.
    EXPECT_TRUE(backlight.clicks.empty());

    dlg->okButton()->click();
    EXPECT_FALSE(dlg->isVisible());
    // The whole vector is compared, so this also proves that OK applied the options exactly once:
    // a second run would leave {0, 0}.
    EXPECT_EQ(backlight.clicks, std::vector<qint16> {0}); // applyOptions ran
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(DialogFixture, PageButtonsBringTheirFrameToTheFront)
{
    EXPECT_TRUE(dlg->pageButton(0)->isChecked());
    // isVisible() is false for a child as long as its window is hidden, whatever the page buttons
    // say, so the window has to be shown before any frame is tested.
    dlg->show();
    EXPECT_TRUE(dlg->page(0)->isVisible());
    // The order jumps about, never going to a neighbouring page, and ends at page 0. After each
    // click all six frames are tested, so a frame left visible behind the new one fails as surely
    // as one that doesn't appear.
    for (int i : {3, 5, 1, 4, 2, 0}) {
        dlg->pageButton(i)->click();
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(dlg->page(k)->isVisible(), k == i) << "page " << i << " frame " << k;
    }
    // The sound sub-pages: stepping sounds in front at first.
    dlg->pageButton(4)->click();
    EXPECT_TRUE(soundsPage->steppingPageButton()->isChecked());
    EXPECT_TRUE(soundsPage->steppingSounds().frame->isVisible());
    soundsPage->preAnnouncementPageButton()->click();
    EXPECT_TRUE(soundsPage->preAnnouncementSounds().frame->isVisible());
    EXPECT_FALSE(soundsPage->steppingSounds().frame->isVisible());
}

TEST_F(DialogFixture, PagesCarryTheirButtonAndFrameCaptions)
{
    struct Page {
        const char16_t* button;
        const char16_t* frame;
    };
    // Button and frame captions differ on some pages, so both are listed. The comparison is exact:
    // the full-width spaces inside a button's caption are part of the accessible name that is
    // expected.
    const Page pages[6] = {
        {u"運賃データと　放送用データ", u"運賃データと放送用データ"},
        {u"パネルと整理券番号表示", u"パネルと整理券番号表示"},
        {u"デジタル部品と情報用数字", u"デジタル部品と情報用数字"},
        {u"停名の設定", u"停名の設定"},
        {u"サウンド", u"サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"},
        {u"　　整理券　　　プレビュー", u"整理券プレビュー"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dlg->pageButton(i)->accessibleName(), QString::fromUtf16(pages[i].button)) << i;
        // The page is handed out as a plain widget; the cast proves that it is a group box. The
        // assertion after it must stop the test, since the title is read through this pointer.
        auto* frame = qobject_cast<QGroupBox*>(dlg->page(i));
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(frame->title(), QString::fromUtf16(pages[i].frame)) << i;
        EXPECT_EQ(frame->objectName(), QStringLiteral("Frame1(%1)").arg(i));
    }
}

TEST_F(DialogFixture, ListsAndFirstStartSelections)
{
    const QStringList schemes = items(boardPage->numberingSchemeList());
    // An assertion, not an expectation, because the lines below index up to entry 11 and a shorter
    // list would be read past its end.
    ASSERT_EQ(schemes.size(), 12);
    EXPECT_EQ(schemes[0], QStringLiteral("1,2,3... 12 （既定の表示）"));
    EXPECT_EQ(schemes[1], QStringLiteral("0,1,2... 11"));
    EXPECT_EQ(schemes[2], QStringLiteral("「なし」、1,2... 11"));
    EXPECT_EQ(schemes[11], QStringLiteral("(無地)、2,3... 12"));
    EXPECT_EQ(boardPage->numberingSchemeList()->currentIndex(), 0);

    for (int i = 0; i < 4; ++i) {
        // The rows count from 0 and their texts from 1: row 11 reads "12". The store keeps the
        // row, so a selection of 0 means the first window.
        EXPECT_EQ(digitsPage->slotList(i)->count(), 12);
        EXPECT_EQ(digitsPage->slotList(i)->itemText(11), QStringLiteral("12"));
        EXPECT_EQ(digitsPage->slotList(i)->currentIndex(), 0);
    }
    for (QComboBox* c : {soundsPage->steppingColumnList(), digitsPage->dataColumnList()}) {
        // The same shift by one as above: row 149 is column 150. Both column lists are filled
        // alike, which is why one loop can test them.
        EXPECT_EQ(c->count(), 150);
        EXPECT_EQ(c->itemText(0), QStringLiteral("1"));
        EXPECT_EQ(c->itemText(149), QStringLiteral("150"));
        EXPECT_EQ(c->currentIndex(), 0);
    }
    EXPECT_EQ(items(signPage->fontList()).size(), 5);
    EXPECT_EQ(items(signPage->prefixFontList()),
        (QStringList {QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
            QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")}));
    EXPECT_EQ(items(signPage->prefixModeList())[2], QStringLiteral("「次は」を表示（同じ大きさ）"));
    // No selection at the first start, in the lists and in the store.
    for (QComboBox* c : {signPage->fontList(), signPage->prefixFontList(), signPage->prefixModeList()})
        EXPECT_EQ(c->currentIndex(), -1) << c->objectName().toStdString();
    EXPECT_EQ(store.stopName.font, OptionValues::SignFont::NoneSelected);
    EXPECT_EQ(store.stopName.prefixFont, OptionValues::PrefixFont::NoneSelected);
    EXPECT_EQ(store.stopName.prefixMode, OptionValues::PrefixMode::NoneSelected);

    // This follows from the clock set in SetUp(): 5 April 2009 is written year first with
    // two-digit month and day, giving "2009/04/05". With the real clock the expected text would
    // change daily.
    EXPECT_EQ(store.ticketPreview.fixedDate, QStringLiteral("2009/04/05"));
    ASSERT_NE(dlg->ticketPreviewPage(), nullptr);
    EXPECT_EQ(dlg->ticketPreviewPage()->fixedDateLabel()->text(), QStringLiteral("2009/04/05"));
    EXPECT_EQ(digitsPage->previewDigit()->value(), QVariant(QStringLiteral("123")));
    EXPECT_EQ(digitsPage->previewDigit()->digitSize(), 0);
    EXPECT_FALSE(digitsPage->previewDigit()->userSet());
    // At 96 dots per inch a pixel is 15 twips, so 780 / 15 = 52 and 300 / 15 = 20.
    EXPECT_EQ(digitsPage->previewDigit()->size(), QSize(52, 20)); // 780 x 300 twips
}

TEST_F(DialogFixture, EnablingRulesAtStartAndByClick)
{
    dlg->show();
    for (QComboBox* list : infoLists())
        EXPECT_FALSE(list->isEnabled()) << list->objectName().toStdString();
    EXPECT_FALSE(digitsPage->countFromZeroCheck()->isEnabled());
    EXPECT_TRUE(boardPage->labelSettingsFrame()->isEnabled());
    // The picture frames lie on page 1. Without bringing it to the front they would be invisible
    // merely because their page is, and the test below would pass whatever the picture rule did.
    dlg->pageButton(1)->click();
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(boardPage->pictureFrame(k)->isVisible());

    // One row per check box: its index, where its state lands in the store, and the controls that
    // must follow it. The pointer is read after each click, so it gives the value of that moment.
    struct Rule {
        int check;
        const OptionValues::Check* stored;
        std::vector<QWidget*> follows;
    };
    // A reference, so that the later expectations read the live store; a copy would keep the
    // values from before the clicks.
    const auto& info = store.infoDigits;
    const Rule rules[] = {
        {0, &info.stopOrder.shown, {digitsPage->slotList(0), digitsPage->countFromZeroCheck()}},
        {1, &info.ticketNumber.shown, {digitsPage->slotList(1)}},
        {2, &info.route.shown, {digitsPage->slotList(2)}},
        {3, &info.column.shown, {digitsPage->slotList(3), digitsPage->dataColumnList()}},
    };
    for (const Rule& r : rules) {
        // The boxes start unchecked, so the first click turns one on and the second turns it off
        // again. Ending with off matters: the next rule expects the lists outside its own to be
        // disabled, which a box left on would spoil.
        for (bool on : {true, false}) {
            digitsPage->shownCheck(r.check)->click();
            EXPECT_EQ(*r.stored, OptionValues::checkOf(on));
            for (QWidget* w : r.follows)
                EXPECT_EQ(w->isEnabled(), on) << digitsPage->shownCheck(r.check)->objectName().toStdString()
                                              << " " << w->objectName().toStdString();
            // No other list follows this check box.
            for (QComboBox* list : infoLists()) {
                // Sorts the five lists into those the rule names and the rest. For check box 3,
                // for example, the fourth slot list and the data column are governed and skipped
                // here, while the other three must stay disabled through both clicks.
                const bool governed = std::find(r.follows.begin(), r.follows.end(), list) != r.follows.end();
                if (!governed) {
                    EXPECT_FALSE(list->isEnabled()) << r.check << " " << list->objectName().toStdString();
                }
            }
        }
    }
    // Counting from zero itself enables nothing.
    digitsPage->shownCheck(0)->click();
    // click() does nothing on a disabled button, so the check box above had to be turned on first.
    // The stored value below proves that this click really got through.
    digitsPage->countFromZeroCheck()->click();
    EXPECT_EQ(info.countFromZero, OptionValues::Check::Checked);
    for (QComboBox* list : infoLists()) {
        // The first list is left out because its check box is still on from the step above, so it
        // is rightly enabled.
        if (list != digitsPage->slotList(0)) {
            EXPECT_FALSE(list->isEnabled()) << list->objectName().toStdString();
        }
    }

    // The labels start out shown, so this first click switches them off and the second brings them
    // back. The frame with their settings has to follow in both directions.
    boardPage->labelsShownCheck()->click();
    EXPECT_EQ(store.ticketNumbers.shown, OptionValues::Check::Unchecked);
    EXPECT_FALSE(boardPage->labelSettingsFrame()->isEnabled());
    boardPage->labelsShownCheck()->click();
    EXPECT_TRUE(boardPage->labelSettingsFrame()->isEnabled());

    // Page 1 is still in front from the earlier click, so visibility now depends on the picture
    // source alone.
    boardPage->perStateButton()->click();
    const auto& pictures = store.boardPictures;
    using PictureChoice = OptionValues::PictureChoice;
    EXPECT_EQ(pictures.source, OptionValues::PictureSource::PerState);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(boardPage->pictureFrame(k)->isVisible());
        EXPECT_TRUE(boardPage->pictureFrame(k)->isEnabled());
    }
    boardPage->userPictureButton(0)->click(); // OFF picture from a file: the frame's other button is cleared
    EXPECT_EQ(pictures.byState[0], PictureChoice::UserFile);
    EXPECT_EQ(pictures.byState[1], PictureChoice::BuiltIn); // other frames untouched
    boardPage->builtInForAllButton()->click();
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(boardPage->pictureFrame(k)->isVisible());
    // Going back to the built-in pictures hides the frames but leaves the choice inside them in
    // the store. A user who returns to individual pictures finds the file choice as it was.
    EXPECT_EQ(pictures.byState[0], PictureChoice::UserFile); // contents kept
}

TEST_F(DialogFixture, StoreChangedFromCodeIsShownAndRulesRerun)
{
    // Shown before the store is altered on purpose. Opening the dialog reads the store too, so
    // altering it first would not tell whether the signal or the opening had brought the values
    // in.
    dlg->show();
    dlg->pageButton(1)->click();
    store.infoDigits.column.shown = OptionValues::Check::Checked;
    store.infoDigits.dataColumn = 149;
    store.ticketNumbers.shown = OptionValues::Check::Unchecked;
    // A short file: groups without a selection.
    using PictureChoice = OptionValues::PictureChoice;
    // Kept as a constant so that it can be compared with the store at the end. The buttons change
    // state while the values are shown, and that must not be taken for a user's choice and stored.
    const OptionStore::BoardPictures noPictureChoice {.source = OptionValues::PictureSource::PerState,
        .byState = {PictureChoice::NoneSelected, PictureChoice::NoneSelected, PictureChoice::NoneSelected},
        .files = {}};
    store.boardPictures = noPictureChoice;
    store.folders.fares = QStringLiteral("/data/運賃");
    store.stopName.font = OptionValues::SignFont::KanjiGothicRestMincho;
    store.stopName.prefixBold = OptionValues::Check::Greyed; // greyed
    store.digitColours.unlit = 0x00112233;
    store.sounds.stepping.playback = OptionValues::Playback::NoneSelected;
    // Assigning to the fields tells nobody, so the signal is sent by hand once the values are in
    // place. One signal covers the lot, and no page sees a half-filled store.
    emit store.changed();

    EXPECT_TRUE(digitsPage->slotList(3)->isEnabled());
    EXPECT_TRUE(digitsPage->dataColumnList()->isEnabled());
    // Stored row 149 has the text "150", since the texts count from 1.
    EXPECT_EQ(digitsPage->dataColumnList()->currentText(), QStringLiteral("150"));
    EXPECT_FALSE(boardPage->labelSettingsFrame()->isEnabled());
    EXPECT_TRUE(boardPage->pictureFrame(0)->isVisible());
    // Neither button may be on when the store holds no choice. A group of radio buttons in Qt
    // normally keeps one of them checked once it was set, so clearing both is worth a test of its
    // own.
    EXPECT_FALSE(boardPage->builtInPictureButton(0)->isChecked());
    EXPECT_FALSE(boardPage->userPictureButton(0)->isChecked());
    EXPECT_EQ(foldersPage->folderEdit(DataFoldersPage::kFareFolder)->text(), QStringLiteral("/data/運賃"));
    EXPECT_EQ(signPage->fontList()->currentIndex(), 2);
    // The third state has to survive the way into the control: a check box with two states would
    // turn greyed into on or off, and the store could then no longer tell the difference.
    EXPECT_EQ(signPage->prefixBoldCheck()->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(soundsPage->steppingSounds().synchronous->isChecked());
    EXPECT_FALSE(soundsPage->steppingSounds().asynchronous->isChecked());
    EXPECT_EQ(digitsPage->previewDigit()->unlitColour(), 0x00112233);
    // Showing the values wrote nothing back.
    EXPECT_EQ(store.boardPictures, noPictureChoice);
    EXPECT_EQ(store.stopName.prefixBold, OptionValues::Check::Greyed);
}

TEST_F(DialogFixture, EachShowingStartsFromTheStoreAsItIs)
{
    // Values put into the store without a word to the dialog are what it shows when it opens.
    store.folders.fares = QStringLiteral("/srv/運賃");
    store.infoDigits.route.shown = OptionValues::Check::Checked;
    store.ticketPreview.enabled = OptionValues::Check::Checked;
    store.ticketPreview.pluginPath = QStringLiteral("/p/plain.4RI");
    // No signal was sent for the values above, so what the pages show from here on can have been
    // read during this call alone.
    dlg->show();
    EXPECT_EQ(foldersPage->folderEdit(DataFoldersPage::kFareFolder)->text(), QStringLiteral("/srv/運賃"));
    EXPECT_TRUE(digitsPage->shownCheck(2)->isChecked());
    EXPECT_TRUE(digitsPage->slotList(2)->isEnabled());
    EXPECT_TRUE(dlg->ticketPreviewPage()->previewEnabledCheck()->isChecked());
    EXPECT_EQ(dlg->ticketPreviewPage()->pluginPathEdit()->text(), QStringLiteral("/p/plain.4RI"));
    // OK hides the dialog, which the second half needs: show() on a window that is already visible
    // is no new showing and would not read the store again.
    dlg->okButton()->click();

    store.folders.fares = QStringLiteral("/srv/次");
    dlg->show();
    EXPECT_EQ(foldersPage->folderEdit(DataFoldersPage::kFareFolder)->text(), QStringLiteral("/srv/次"));
    EXPECT_EQ(store.ticketPreview.pluginPath, QStringLiteral("/p/plain.4RI")); // showing wrote nothing back
}

TEST_F(DialogFixture, TheSixSoundsByValueShowTheEndOfTheirPathAndTheWholePathAsToolTip)
{
    auto& pre = store.sounds.preAnnouncement;
    auto& stepping = store.sounds.stepping;
    for (std::size_t k = 0; k < 3; ++k) {
        pre.byFlag[k] = QStringLiteral("/home/運転士/サウンド/放送前/チャイム%1.wav").arg(k + 1);
        stepping.byColumn[k] = QStringLiteral("/home/運転士/サウンド/送り/音%1.wav").arg(k + 1);
    }
    emit store.changed();
    dlg->show();
    dlg->pageButton(4)->click();
    // The last two members are references, so sub.files reads the store itself. After a pick or an
    // edit the same expression gives the new path without the table being rebuilt.
    const struct {
        QPushButton* page;
        const SoundsPage::SoundChoiceControls& sounds;
        std::array<QString, 3>& files;
    } subPages[] = {
        {soundsPage->preAnnouncementPageButton(), soundsPage->preAnnouncementSounds(), pre.byFlag},
        {soundsPage->steppingPageButton(), soundsPage->steppingSounds(), stepping.byColumn},
    };
    for (const auto& sub : subPages) {
        sub.page->click();
        // Lets the pending layout and show events run, so that the widths measured below are those
        // of the sub-page as it is displayed.
        QApplication::processEvents();
        for (std::size_t k = 0; k < 3; ++k) {
            QLineEdit* edit = sub.sounds.byValue[k].path;
            const QString path = sub.files[k];
            SCOPED_TRACE(path.toStdString());
            // The rest has a meaning only for a path too long for its box. Should a wider box or a
            // narrower font make it fit, the test stops here instead of passing for nothing.
            ASSERT_GT(edit->fontMetrics().horizontalAdvance(path), edit->width()); // cut short
            EXPECT_EQ(edit->toolTip(), path);
            EXPECT_EQ(edit->cursorPosition(), path.size());
            // The box scrolls as it paints: painted, the end is in view.
            edit->grab();
            // The cursor stands behind the last character, so its rectangle tells where the end of
            // the path lies. A left edge from 0 up to, but not including, the width of the box
            // means that the end can be seen.
            const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            EXPECT_TRUE(cursor.left() >= 0 && cursor.left() < edit->width())
                << cursor.left() << " in " << edit->width();
        }
        // A picked file and an edited path the same way.
        const QString picked = QStringLiteral("/usr/share/sounds/選んだ/ブザー.wav");
        // Queued for the click on the next line. The new path must then reach the store, the tool
        // tip and the cursor position, just as a path loaded from the store does.
        pickers.paths.push_back(picked);
        sub.sounds.byValue[1].pickButton->click();
        EXPECT_EQ(sub.files[1], picked);
        EXPECT_EQ(sub.sounds.byValue[1].path->toolTip(), picked);
        EXPECT_EQ(sub.sounds.byValue[1].path->cursorPosition(), picked.size());
        sub.sounds.byValue[2].path->setFocus();
        sub.sounds.byValue[2].path->insert(QStringLiteral("x"));
        // Compared with the store, not with a fixed text, so two things are proved together: the
        // edit was stored and the tool tip was renewed with it.
        EXPECT_EQ(sub.sounds.byValue[2].path->toolTip(), sub.files[2]);
    }
    // The wide boxes keep showing the start of their path.
    store.sounds.routeSetting = pre.byFlag[0];
    // The first file of the set was neither picked nor edited in the loop, so it is still one of
    // the long paths. The same text that shows its end in a narrow box must show its start here.
    emit store.changed();
    EXPECT_EQ(soundsPage->routeSettingSound().path->cursorPosition(), 0);
}

TEST_F(DialogFixture, ShowingAValueNeverShortensItInTheStore)
{
    // A text box holds at most 32767 characters; a restored text may be longer.
    const QString longPath = QStringLiteral("/") + QString(40000, QLatin1Char('d'));
    // The path has 40001 characters, 7234 more than a box can hold. The box will cut it, and if
    // that cut text were written back as an edit, the user's setting would be lost just by showing
    // it.
    store.folders.fares = longPath;
    store.sounds.preAnnouncement.fixed = longPath;
    emit store.changed();
    EXPECT_EQ(store.folders.fares, longPath);
    EXPECT_EQ(store.sounds.preAnnouncement.fixed, longPath);
    // And so the settings file takes it whole.
    SettingsValues values;
    // Follows the value one step further, from the store through the settings values to the image
    // that is written, so a cut on that way would be found as well. The two fields are looked up
    // by name.
    values.options = store.values();
    const SettingsImage image = settingsschema::imageOf(values);
    EXPECT_EQ(image.text(fieldAt("Text2(0)")), longPath);
    EXPECT_EQ(image.text(fieldAt("txtSelectSound(3)")), longPath);
}

TEST_F(DialogFixture, ControlsWriteTheStoreAsTheyChange)
{
    // No OK is pressed in this test: each value has to be in the store as soon as its control has
    // changed. The box starts empty, so the inserted text is the whole value.
    foldersPage->folderEdit(DataFoldersPage::kAnnouncementFolder)->setFocus();
    foldersPage->folderEdit(DataFoldersPage::kAnnouncementFolder)->insert(QStringLiteral("/tape"));
    EXPECT_EQ(store.folders.announcements, QStringLiteral("/tape"));
    soundsPage->steppingSounds().byValue[2].path->insert(QStringLiteral("three.wav"));
    EXPECT_EQ(store.sounds.stepping.byColumn[2], QStringLiteral("three.wav"));
    // The store takes the row, not the number the user reads: row 149, shown as "150", is kept as
    // 149.
    soundsPage->steppingColumnList()->setCurrentIndex(149);
    const auto& stepping = store.sounds.stepping;
    const auto& pre = store.sounds.preAnnouncement;
    EXPECT_EQ(stepping.column, 149);
    signPage->prefixModeList()->setCurrentIndex(1);
    EXPECT_EQ(store.stopName.prefixMode, OptionValues::PrefixMode::SmallHa);
    // The two sound sub-pages have the same controls, so each click is checked on both sides where
    // they could be mixed up: this one must change the choice before an announcement and leave the
    // stepping sounds at the fixed one.
    soundsPage->preAnnouncementSounds().useByValue->click();
    EXPECT_EQ(stepping.choice, OptionValues::SoundChoice::Fixed);
    EXPECT_EQ(pre.choice, OptionValues::SoundChoice::ByValue);
    soundsPage->steppingSounds().synchronous->click();
    EXPECT_EQ(stepping.playback, OptionValues::Playback::Synchronous);
    soundsPage->preAnnouncementSounds().asynchronous->click();
    EXPECT_EQ(pre.playback, OptionValues::Playback::Asynchronous);
    signPage->boldCheck()->click();
    EXPECT_EQ(store.stopName.bold, OptionValues::Check::Checked);
}

TEST_F(DialogFixture, PickersWriteOnlyWhatWasChosen)
{
    // Folder picker.
    pickers.paths = {QStringLiteral("/srv/fare"), QString()};
    // The first click takes the first queued answer, the second the empty one, which stands for a
    // cancelled picker. The folder from the first click must then still be there, in the store and
    // in the box.
    foldersPage->folderPickButton(DataFoldersPage::kFareFolder)->click();
    foldersPage->folderPickButton(DataFoldersPage::kFareFolder)->click(); // cancelled
    EXPECT_EQ(store.folders.fares, QStringLiteral("/srv/fare"));
    EXPECT_EQ(foldersPage->folderEdit(DataFoldersPage::kFareFolder)->text(), QStringLiteral("/srv/fare"));
    ASSERT_EQ(pickers.calls.size(), 2u);
    EXPECT_EQ(pickers.calls[0].title, QStringLiteral("フォルダーを選択してください"));

    // Opening the folder hands the stored text over.
    foldersPage->folderOpenButton(DataFoldersPage::kFareFolder)->click();
    foldersPage->folderOpenButton(DataFoldersPage::kAnnouncementFolder)->click();
    EXPECT_EQ(pickers.opened, (std::vector<QString> {QStringLiteral("/srv/fare"), QString()}));

    // Sound and picture pickers: titles and file types in the Windows form.
    pickers.calls.clear();
    // Three answers for the three clicks below, in their order: a file for the fixed stepping
    // sound, a cancel for the route setting and a file for the third picture. A change in the
    // order of the clicks needs the same change here.
    pickers.paths = {QStringLiteral("/s/step.mid"), QString(), QStringLiteral("/p/on2.gif")};
    boardPage->perStateButton()->click(); // the picture frames are enabled only for individual pictures
    soundsPage->steppingSounds().fixed.pickButton->click();
    soundsPage->routeSettingSound().pickButton->click();
    boardPage->pictureFileButton(2)->click();
    ASSERT_EQ(pickers.calls.size(), 3u);
    EXPECT_EQ(pickers.calls[0].title, QStringLiteral("サウンドの選択"));
    // The Windows form is a run of pairs, description and pattern, with a null character after
    // each part and one more at the end. The nulls are joined in as characters, and the comparison
    // covers them, so a missing end mark fails.
    const QChar nul(0);
    EXPECT_EQ(pickers.calls[0].filter,
        QStringLiteral("Waveサウンド(*.wav)") + nul + QStringLiteral("*.wav") + nul
            + QStringLiteral("MIDIサウンド(*.mid)") + nul + QStringLiteral("*.mid") + nul + nul);
    EXPECT_EQ(pickers.calls[2].title, QStringLiteral("パネル画像の選択"));
    EXPECT_EQ(pickers.calls[2].filter,
        QStringLiteral("ビットマップ(*.bmp)") + nul + QStringLiteral("*.bmp") + nul
            + QStringLiteral("GIF画像(*.gif)") + nul + QStringLiteral("*.gif") + nul
            + QStringLiteral("JPEG画像(*.jpg)") + nul + QStringLiteral("*.jpg") + nul + nul);
    EXPECT_EQ(store.sounds.stepping.fixed, QStringLiteral("/s/step.mid"));
    // The cancelled pick must leave the setting empty and not, say, take the answer meant for the
    // next picker.
    EXPECT_TRUE(store.sounds.routeSetting.isEmpty());
    EXPECT_EQ(store.boardPictures.files[2], QStringLiteral("/p/on2.gif"));
    EXPECT_EQ(boardPage->pictureFileEdit(2)->text(), QStringLiteral("/p/on2.gif"));
}

// The pickers open at what the setting names (a file selected in its folder), else in the
// fare-data folder, not in the working folder.
TEST_F(DialogFixture, PickersOpenAtTheCurrentFileElseTheDataFolder)
{
    QTemporaryDir data;
    QTemporaryDir sounds;
    const QString chime = QDir(sounds.path()).filePath(QStringLiteral("chime.wav"));
    // Opening for writing creates the file, empty, and the temporary object closes it again at the
    // end of the statement. The picker is to start at a file that really exists.
    QFile(chime).open(QIODevice::WriteOnly);
    store.folders.fares = data.path();
    store.folders.announcements = sounds.path();
    store.sounds.stepping.fixed = chime;
    // Empty on purpose: with no file named, the picker for this sound has to fall back to the
    // fare-data folder, which is what the second recorded call is compared with.
    store.sounds.routeSetting.clear();
    emit store.changed();
    pickers.calls.clear();
    soundsPage->steppingSounds().fixed.pickButton->click();
    soundsPage->routeSettingSound().pickButton->click();
    foldersPage->folderPickButton(DataFoldersPage::kAnnouncementFolder)->click();
    ASSERT_EQ(pickers.calls.size(), 3u);
    // Three cases in the order of the clicks: the sound that names a file starts at that file, the
    // empty one at the fare-data folder, and the folder picker at the folder it is about to
    // replace.
    EXPECT_EQ(pickers.calls[0].start, chime);
    EXPECT_EQ(pickers.calls[1].start, data.path());
    EXPECT_EQ(pickers.calls[2].start, sounds.path());
}

TEST_F(DialogFixture, ColourPickersAndThePreviewDigit)
{
    pickers.addCustom = 0x00ABCDEF;
    // One answer per colour button clicked below: accepted, cancelled, accepted. The empty
    // optional is the cancel.
    pickers.colours = {0x00010203, std::nullopt, 0x00445566};
    const qint32 signBefore = panel.sign->backColour();

    digitsPage->digitColourButton(DigitsPage::kUnlitColour)
        ->click(); // accepted: store, button and preview at once
    // The fake notes the colour it was started with as a decimal number in the title, so
    // 0x00969696 is expected as "9868950".
    EXPECT_EQ(pickers.calls[0].title, QString::number(0x00969696)); // started from the button's colour
    EXPECT_EQ(store.digitColours.unlit, 0x00010203);
    EXPECT_EQ(digitsPage->previewDigit()->unlitColour(), 0x00010203);
    EXPECT_EQ(store.customColours[0], 0x00ABCDEF);
    // A stored colour has red in its lowest byte, while a style sheet names red first. So
    // 0x00010203, with red 03, green 02 and blue 01, becomes "#030201"; passing the number on as
    // it stands would swap red and blue.
    EXPECT_NE(digitsPage->digitColourButton(DigitsPage::kUnlitColour)
                  ->styleSheet()
                  .indexOf(QStringLiteral("#030201")),
        -1);

    digitsPage->digitColourButton(DigitsPage::kLitColour)->click(); // cancelled
    EXPECT_EQ(store.digitColours.lit, 0x0072D2F8);
    EXPECT_EQ(digitsPage->previewDigit()->litColour(), 0x0072D2F8);

    signPage->backColourButton()->click(); // the sign changes only with OK
    EXPECT_EQ(store.stopName.backColour, 0x00445566);
    // The colour is in the store already, but the sign still has the one noted at the start.
    // Stored values reach the board when OK is pressed, as the last two lines show.
    EXPECT_EQ(panel.sign->backColour(), signBefore);
    dlg->okButton()->click();
    EXPECT_EQ(panel.sign->backColour(), 0x00445566);
}

TEST_F(DialogFixture, EveryControlHasAnAccessibleName)
{
    const auto widgets = dlg->findChildren<QWidget*>();
    int controls = 0;
    for (QWidget* w : widgets) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QGroupBox*>(w)) {
            ++controls;
            // An editable list in Qt contains a line edit of its own, which is no separate control
            // to the user. It is passed over here, though it has been counted already.
            if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
                continue; // a list's own edit field
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
    // Guards against a test that passes because it looked at nothing: if the search found few or
    // no widgets, the loop above would have no failures to report.
    EXPECT_GT(controls, 80);
    // Gives the first widget with exactly this accessible name, or null. It searches the whole
    // dialog, so an expectation fails both when a name is missing and when an earlier widget
    // carries the same one.
    auto byName = [&](const QString& name) -> QWidget* {
        for (QWidget* w : widgets)
            if (w->accessibleName() == name) return w;
        return nullptr;
    };
    EXPECT_EQ(byName(QStringLiteral("停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。")),
        digitsPage->shownCheck(0));
    EXPECT_EQ(
        byName(QStringLiteral("データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。")),
        digitsPage->shownCheck(3));
    EXPECT_EQ(byName(QStringLiteral("データの列の値を表示するコマ")), digitsPage->slotList(3));
    EXPECT_EQ(byName(QStringLiteral("運賃データのフォルダー")),
        foldersPage->folderEdit(DataFoldersPage::kFareFolder));
    EXPECT_EQ(byName(QStringLiteral("運賃データと　放送用データ")), dlg->pageButton(0));
    EXPECT_EQ(byName(QStringLiteral(
                  "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。")),
        soundsPage->preAnnouncementSounds().frame);
    EXPECT_EQ(byName(QStringLiteral(
                  "運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
                  "（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）")),
        soundsPage->steppingSounds().useByValue);
}

TEST_F(DialogFixture, EveryPageIsReadInWords)
{
    // Everything the rules can hide is shown, a plug-in with its properties is loaded.
    store.boardPictures.source = OptionValues::PictureSource::PerState;
    // Shown after the picture source was set, because opening the dialog is what reads the store;
    // the picture frames are thereby in place when the tree is examined.
    dlg->show();
    const QStringList problems = accessibletree::problemsIn(dlg.get(), true);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogFixture, APathSetThroughAccessibilityIsKeptAsATypedOneIs)
{
    store.ticketPreview.enabled = OptionValues::Check::Checked;
    dlg->show();
    // Screen readers set a box's whole text (AT-SPI's SetTextContents is setText of the value) or
    // replace a part of it; either is taken as typing is, and OK keeps it.
    enum class Way { SetValue, ReplaceText };
    // Each case pairs a box with the field it must end up in. The field is held by pointer and
    // read after OK, so what is checked is the value that was kept, not the one that was typed.
    const struct {
        QLineEdit* edit;
        const QString* stored;
        Way way;
    } cases[] = {
        {foldersPage->folderEdit(DataFoldersPage::kFareFolder), &store.folders.fares, Way::SetValue},
        {foldersPage->folderEdit(DataFoldersPage::kAnnouncementFolder), &store.folders.announcements,
            Way::ReplaceText},
        {boardPage->pictureFileEdit(1), &store.boardPictures.files[1], Way::SetValue},
        {soundsPage->routeSettingSound().path, &store.sounds.routeSetting, Way::ReplaceText},
        {soundsPage->preAnnouncementSounds().byValue[2].path, &store.sounds.preAnnouncement.byFlag[2],
            Way::SetValue},
        {dlg->ticketPreviewPage()->pluginPathEdit(), &store.ticketPreview.pluginPath, Way::ReplaceText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.edit);
        ASSERT_NE(iface, nullptr);
        // The object name makes each path different, so a box that wrote into another one's field
        // would be found out.
        const QString path = QStringLiteral("/srv/運行/") + c.edit->objectName();
        if (c.way == Way::SetValue) {
            iface->setText(QAccessible::Value, path);
        } else {
            QAccessibleEditableTextInterface* text = iface->editableTextInterface();
            ASSERT_NE(text, nullptr);
            // The range runs from 0 to the present length, so the whole old text is replaced and
            // the result can be compared with the same path as in the other way.
            text->replaceText(0, int(c.edit->text().size()), path);
        }
        EXPECT_EQ(c.edit->text(), path);
        EXPECT_EQ(iface->text(QAccessible::Value), path);
    }
    // Pressed once after all the boxes are filled, so a value that was overwritten while another
    // box was being set would show up below as well.
    dlg->okButton()->click();
    for (const auto& c : cases)
        EXPECT_EQ(*c.stored, QStringLiteral("/srv/運行/") + c.edit->objectName());
}

TEST_F(DialogFixture, EveryPageIsTidyAndIsPhotographed)
{
    // Show everything the rules can hide.
    store.boardPictures.source = OptionValues::PictureSource::PerState;
    store.ticketPreview.enabled = OptionValues::Check::Checked;
    constexpr auto on = OptionValues::Check::Checked;
    // The four pairs are check state and window row for stop order, ticket number, route and
    // column; then come counting from zero and the data column. With everything on, no list on
    // that page is disabled.
    store.infoDigits = {{on, 0}, {on, 0}, {on, 0}, {on, 0}, on, 0};
    store.folders.fares = QStringLiteral("/home/運転士/運賃データ");
    emit store.changed();
    dlg->show();
    // Pictures are written only when this variable names a folder. Without it the test still
    // checks the layout and leaves no files behind.
    const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS");
    // The sound sub-pages by the index of their frames' object names: 0 before an announcement,
    // 1 stepping.
    auto subPageButton = [this](int sub) {
        return sub == 1 ? soundsPage->steppingPageButton() : soundsPage->preAnnouncementPageButton();
    };
    auto subPage = [this](int sub) {
        return sub == 1 ? soundsPage->steppingSounds().frame : soundsPage->preAnnouncementSounds().frame;
    };
    for (int i = 0; i < 6; ++i) {
        dlg->pageButton(i)->click();
        QApplication::processEvents();
        if (i != 5) // the ticket-preview page lays itself out
            expectTidy(dlg.get(), "page " + std::to_string(i));
        // On the sound page both sub-pages are visited. On the others the inner loop serves for
        // the photograph alone, and the condition further down lets it through for sub-page 1, so
        // that they are taken once and not twice.
        for (int sub : {1, 0}) {
            if (i == 4) {
                subPageButton(sub)->click();
                QApplication::processEvents();
                expectTidy(subPage(sub), "sound sub-page " + std::to_string(sub));
            }
            if (!out.isEmpty() && (i == 4 || sub == 1)) {
                QDir().mkpath(out);
                // File names count pages from 1: the sound page, index 4, gives
                // "options-page5-1.png" and "options-page5-0.png", the first page
                // "options-page1.png". A full run writes seven pictures.
                const QString file = i == 4 ? QStringLiteral("options-page%1-%2.png").arg(i + 1).arg(sub)
                                            : QStringLiteral("options-page%1.png").arg(i + 1);
                dlg->grab().save(QDir(out).filePath(file));
            }
        }
    }
}

// Pixels of a caption against the dialog's grey (0xC0C0C0): ink well darker than it, the etch
// well lighter.
struct CaptionPixels {
    int ink = 0;
    int etch = 0;
};
// Averages red, green and blue of each pixel and counts those clearly off the background on either
// side. An image without pixels gives zero for both counts.
CaptionPixels captionPixels(const QImage& image)
{
    CaptionPixels out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int grey = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            // 0xC0 is 192, so ink is anything below 152 and etch anything above 232. The
            // background itself and the soft edges of smoothed letters fall between the two and
            // count as neither. A comparison adds 1 when true and 0 when false.
            out.ink += grey < 0xC0 - 40;
            out.etch += grey > 0xC0 + 40;
        }
    return out;
}

// Where a disabled control draws its caption, in the control's own coordinates; empty when it
// has none.
QRect captionArea(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text().isEmpty() ? QRect() : label->rect();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Push buttons are left out together with buttons that have no text, and the caller skips
        // an empty area. What remains is check boxes and radio buttons, whose caption has no frame
        // around it.
        if (button->text().isEmpty() || qobject_cast<QPushButton*>(w)) return {};
        // Right of the indicator.
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        // The indicator has dark and light lines of its own, which would be counted as caption.
        // The text begins after its width and the gap: with a width of 13 and a gap of 6, at x =
        // 19. Radio buttons have their own pair of measures in the style.
        const int indicator
            = w->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth)
            + w->style()->pixelMetric(
                radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing);
        return w->rect().adjusted(indicator, 0, 0, 0);
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty()) return {};
        // QGroupBox keeps the function that fills this option protected, so the parts that place
        // the title are set by hand: text, alignment, line width and the parts drawn. The style
        // then answers with the rectangle of the title alone, without the box's contents.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    // Line edits, lists and other widgets have no caption to judge, so they too give an empty area
    // and are skipped.
    return {};
}

TEST_F(DialogFixture, DisabledCaptionsStayReadableOnTheDialogsGreyAndArePhotographed)
{
    // Every rule that disables controls: no ticket numbers (Frame3), no information digits
    // ("0から数える" and the lists).
    store.ticketNumbers.shown = OptionValues::Check::Unchecked;
    store.infoDigits = {};
    // Real paths in the sound boxes, for the photographs.
    for (std::size_t k = 0; k < 3; ++k) {
        store.sounds.preAnnouncement.byFlag[k]
            = QStringLiteral("/usr/share/fareboard/sounds/pre%1.wav").arg(k + 1);
        store.sounds.stepping.byColumn[k]
            = QStringLiteral("/usr/share/fareboard/sounds/step%1.wav").arg(k + 1);
    }
    emit store.changed();
    dlg->show();
    const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS");
    int checked = 0;
    // Seven rounds for six pages: rounds 0 to 4 are pages 0 to 4, round 5 is page 4 again with its
    // other sub-page, and round 6 is page 5.
    for (int page = 0; page < 7; ++page) {
        // The sound page twice: its stepping sub-page, then the one before an announcement.
        const int i = page < 5 ? page : page - 1;
        dlg->pageButton(i)->click();
        if (page == 4) soundsPage->steppingPageButton()->click();
        if (page == 5) soundsPage->preAnnouncementPageButton()->click();
        QApplication::processEvents();
        const auto children = dlg->findChildren<QWidget*>();
        for (QWidget* w : children) {
            // A child of a disabled frame counts as disabled itself, so the controls inside such a
            // frame are taken in without being listed. Widgets of the pages behind are not visible
            // and wait for their own round.
            if (w->isEnabled() || !w->isVisible()) continue;
            const QRect area = captionArea(w);
            if (area.isEmpty()) continue;
            const CaptionPixels pixels = captionPixels(w->grab(area).toImage());
            const std::string name = (w->objectName() + QLatin1Char(' ') + w->accessibleName()).toStdString();
            // Etched text is dark with a light copy beside it, so both kinds of pixels must be
            // there. Ten and five are low bounds, enough to tell a drawn caption from a blank area
            // even when it is short.
            EXPECT_GE(pixels.ink, 10) << "page " << i + 1 << ": " << name << " fades into the grey";
            EXPECT_GE(pixels.etch, 5) << "page " << i + 1 << ": " << name << " is not etched";
            ++checked;
        }
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            // The last number comes from the round: 4 - 4 = 0 is the stepping sub-page and 5 - 4 =
            // 1 the one before an announcement. This is the reverse of the numbers in the layout
            // test's picture names.
            const QString name = i == 4 ? QStringLiteral("options-disabled-page5-%1.png").arg(page - 4)
                                        : QStringLiteral("options-disabled-page%1.png").arg(i + 1);
            dlg->grab().save(QDir(out).filePath(name));
        }
    }
    // Frame3's captions and "0から数える" at least.
    EXPECT_GE(checked, 5);
    auto* countFromZero = dlg->findChild<QCheckBox*>(QStringLiteral("Check3(4)"));
    ASSERT_NE(countFromZero, nullptr);
    EXPECT_FALSE(countFromZero->isEnabled());
}

} // namespace

TEST_F(DialogFixture, ThePageButtonsAreARadioGroupWorkedByTheArrowKeys)
{
    dlg->show();
    // Keyboard focus belongs to the active window; until the dialog is that,
    // QApplication::focusWidget() would not give its button and the key events below would have no
    // target.
    QApplication::setActiveWindow(dlg.get());
    dlg->pageButton(0)->setFocus(Qt::TabFocusReason);
    // Each arrow: the page it reaches, wrapping at the ends.
    const struct {
        Qt::Key key;
        int reached;
    } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Up, 1}, {Qt::Key_Left, 0}, {Qt::Key_Up, 5},
        {Qt::Key_Down, 0}};
    // The steps form a chain: the key goes to whatever has the focus, so each starts where the one
    // before ended. From page 0 they reach 1, 2, 1, 0, then wrap backwards to 5 and forwards to 0.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.reached);
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(QApplication::focusWidget(), dlg->pageButton(s.reached));
        // Moving the focus must also turn the page: no click or space follows the arrow key.
        EXPECT_TRUE(dlg->page(s.reached)->isVisible());
        for (int i = 0; i < 6; ++i) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dlg->pageButton(i));
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), QAccessible::RadioButton) << i;
            // All six buttons are asked after each step, so exactly one may report itself as
            // checked. A screen reader would otherwise announce a page that is no longer in front.
            EXPECT_EQ(bool(iface->state().checked), i == s.reached) << i;
        }
    }
}

// The dialog is made when first opened, after the settings file was read: making it shows the
// store and changes none of it.
TEST(OptionsDialogMaking, MakingTheDialogChangesNoOption)
{
    // Written without the fixture, whose SetUp() fills in the start values and makes the dialog
    // before the test body runs. Here the store has to hold its values first.
    OptionStore store;
    FakeBoard panel;
    FakeBacklight backlight;
    BoardOptions applier {store, panel.window, backlight.state};
    ticket::PluginCache plugins;
    TicketPluginSelection plugin {plugins};
    store.folders.fares = QStringLiteral("/read/from/the/file");
    store.ticketPreview.fixedDate = QStringLiteral("2001/02/03");
    store.infoDigits.dataColumn = 120;
    store.infoDigits.route = {OptionValues::Check::Checked, 7};
    store.ticketNumbers.scheme = OptionValues::TicketNumbering::NashiThenTwo;
    // Taken after the assignments and before the dialog exists, so any difference later can come
    // only from making it.
    const OptionValues before = store.values();
    int changed = 0;
    // Connected before the dialog is made, to catch a signal from its constructor. Such a signal
    // would make the board apply the options again although nothing had changed.
    QObject::connect(&store, &OptionStore::changed, [&changed] { ++changed; });
    OptionsDialog dialog(store, plugin);
    EXPECT_EQ(store.values(), before);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(dialog.dataFoldersPage()->folderEdit(DataFoldersPage::kFareFolder)->text(),
        QStringLiteral("/read/from/the/file"));
    EXPECT_EQ(dialog.ticketPreviewPage()->fixedDateLabel()->text(), QStringLiteral("2001/02/03"));
    // Row 120 comes back as row 120; a list that was filled after the value had been set would
    // have fallen back to its first row.
    EXPECT_EQ(dialog.digitsPage()->dataColumnList()->currentIndex(), 120);
}
