// The colour, file and folder pickers driven as an operator would, the Windows filter form and
// the folder opener.
#include "platform/Pickers.h"
#include "platform/FolderBrowser.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs action on the modal dialog of type D as soon as it is shown.
template <typename D> void whenShown(std::function<void(D*)> action)
{
    // Call this before the picker. The picker blocks in the dialog's own event loop, and that loop
    // is what fires the timer.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Both are captured by value, because whenShown has returned long before the first tick.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // The cast gives null while no modal dialog is up or one of another type is, and the next
        // tick tries again.
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, because an action may process events itself, as
            // listedNames does, and another tick would then run it a second time. The timer is in
            // the middle of its own signal here, so it is freed with deleteLater and not at once.
            timer->stop();
            timer->deleteLater();
            action(d);
        }
    });
    timer->start();
}

QString nul()
{
    // One character long, not empty. QString keeps its own length, so the NUL survives being
    // joined to other text.
    return QString(QChar(0));
}

TEST(WindowsFilter, BecomesQtNameFilters)
{
    struct Case {
        QString windows;
        QStringList qt;
    };
    // A filter is a run of pairs, description NUL patterns NUL, closed by one more NUL. A
    // description that already names its pattern stays as it is, while "画像" with "*.bmp;*.gif"
    // gains " (*.bmp *.gif)". "All(*.*)" names a different pattern from its "*.txt", so the real
    // one is added after it.
    const Case cases[] = {
        {QStringLiteral("Waveサウンド(*.wav)") + nul() + QStringLiteral("*.wav") + nul()
                + QStringLiteral("MIDIサウンド(*.mid)") + nul() + QStringLiteral("*.mid") + nul() + nul(),
            {QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("MIDIサウンド(*.mid)")}},
        {QStringLiteral("整理券プラグイン(*.4RI)") + nul() + QStringLiteral("*.4RI") + nul() + nul(),
            {QStringLiteral("整理券プラグイン(*.4RI)")}},
        // Patterns not named in the description are added; ";" separates patterns.
        {QStringLiteral("画像") + nul() + QStringLiteral("*.bmp;*.gif") + nul() + nul(),
            {QStringLiteral("画像 (*.bmp *.gif)")}},
        {QStringLiteral("All(*.*)") + nul() + QStringLiteral("*.txt") + nul() + nul(),
            {QStringLiteral("All(*.*) (*.txt)")}},
        // No final NUL, an entry without a pattern, nothing at all.
        {QStringLiteral("Text") + nul() + QStringLiteral("*.txt"), {QStringLiteral("Text (*.txt)")}},
        {QStringLiteral("Broken") + nul() + nul(), {}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowsFilterToNameFilters(c.windows), c.qt) << c.windows.toStdString();
}

TEST(ColourPicker, AcceptedColourAndCustomColoursComeBackAsBgr)
{
    std::array<qint32, 17> custom {};
    custom[0] = 0x000000FF; // red
    custom[16] = 0x00ABCDEF; // beyond the picker's sixteen: kept
    // The lowest byte is red, then green, then blue: 0x12, 0x34 and 0x56, the colour the dialog
    // must start with.
    qint32 colour = 0x00563412;
    QColor initial;
    QColor shownCustom;
    // The action only notes what the dialog shows. The checks come after chooseColour returns,
    // when the dialog is done.
    whenShown<QColorDialog>([&](QColorDialog* d) {
        initial = d->currentColor();
        shownCustom = QColorDialog::customColor(0);
        // Qt keeps the custom colours in static slots shared by its colour dialogs, so this stands
        // for the operator defining one. It must come back in custom[1] as 0x00030201.
        QColorDialog::setCustomColor(1, QColor(0x01, 0x02, 0x03));
        d->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
        d->accept();
    });
    EXPECT_NE(chooseColour(nullptr, colour, custom), 0);
    EXPECT_EQ(initial, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(shownCustom, QColor(0xFF, 0, 0));
    // Red 0xAA lands in the lowest byte and blue 0xCC in the third, giving 0x00CCBBAA.
    EXPECT_EQ(colour, 0x00CCBBAA);
    EXPECT_EQ(custom[1], 0x00030201);
    EXPECT_EQ(custom[0], 0x000000FF);
    EXPECT_EQ(custom[16], 0x00ABCDEF);

    const auto before = custom;
    // Cancelling must leave the caller's values alone, even though slot 2 of Qt's shared custom
    // colours has really changed to green by then.
    whenShown<QColorDialog>([](QColorDialog* d) {
        QColorDialog::setCustomColor(2, Qt::green);
        d->setCurrentColor(Qt::blue);
        d->reject();
    });
    EXPECT_EQ(chooseColour(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, 0x00CCBBAA);
    EXPECT_EQ(custom, before);
}

TEST(FilePicker, ShowsTitleAndTypesAndReturnsTheChoice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chime.wav"));
    // The temporary QFile closes at the end of the statement and leaves an empty file behind,
    // enough for a picker to select.
    QFile(file).open(QIODevice::WriteOnly);
    const QString filter = QStringLiteral("Waveサウンド(*.wav)") + nul() + QStringLiteral("*.wav") + nul()
        + QStringLiteral("MIDIサウンド(*.mid)") + nul() + QStringLiteral("*.mid") + nul() + nul();
    QString title;
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        d->setDirectory(dir.path());
        d->selectFile(file);
        // QFileDialog::accept is protected, so it is reached by name through the meta-object.
        // reject is public and can be called directly.
        QMetaObject::invokeMethod(d, "accept"); // as the dialog's own Open button does
    });
    EXPECT_EQ(chooseFile(nullptr, filter, QString(), QStringLiteral("サウンドの選択")), file);
    EXPECT_EQ(title, QStringLiteral("サウンドの選択"));
    EXPECT_EQ(filters,
        (QStringList {QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("MIDIサウンド(*.mid)")}));

    whenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    // An empty string is how a cancelled choice is told from a chosen path, for files and folders
    // alike.
    EXPECT_TRUE(chooseFile(nullptr, filter, QString(), QStringLiteral("サウンドの選択")).isEmpty());

    // The folder picker is a QFileDialog too, so the same hook catches it.
    whenShown<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        d->reject();
    });
    EXPECT_TRUE(chooseFolder(nullptr, QStringLiteral("フォルダーを選択してください")).isEmpty());
    EXPECT_EQ(title, QStringLiteral("フォルダーを選択してください"));
}

// Where the pickers open for what was chosen before: the file itself, else its folder, else the
// fallback (the data folder), never the working folder when one of them is known.
TEST(PickerStart, OpensAtTheFileOrItsFolderElseTheFallback)
{
    QTemporaryDir dir;
    // A second folder, so that falling back to it cannot be mistaken for finding the folder of the
    // file.
    QTemporaryDir data;
    const QString file = dir.filePath(QStringLiteral("chime.wav"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString gone = dir.filePath(QStringLiteral("gone.wav"));
    const QString nowhere = dir.filePath(QStringLiteral("no-such-folder/x.wav"));
    // "gone.wav" is missing but its folder exists, so the start is that folder. With
    // "no-such-folder/x.wav" the folder is missing too, so the fallback is used. A bare relative
    // name also gives the fallback and is not looked up in the working folder. A fallback that
    // does not exist gives an empty start.
    const struct {
        QString current, fallback, start;
    } cases[] = {
        {file, data.path(), file},
        {dir.path(), data.path(), dir.path()},
        {gone, data.path(), dir.path()},
        {nowhere, data.path(), data.path()},
        {QStringLiteral("relative-name.wav"), data.path(), data.path()},
        {QString(), data.path(), data.path()},
        {QString(), dir.filePath(QStringLiteral("no-such-folder")), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.current + u'|' + c.fallback).toStdString());
        EXPECT_EQ(pickerStart(c.current, c.fallback), c.start);
    }
}

TEST(PickerStart, TheRealPickersOpenThere)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chime.wav"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString filter
        = QStringLiteral("Waveサウンド(*.wav)") + nul() + QStringLiteral("*.wav") + nul() + nul();
    QString opened;
    QStringList selected;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        // Given a file as its start, the dialog must stand in the file's folder with the file
        // selected, so both are noted before it is cancelled.
        opened = d->directory().absolutePath();
        selected = d->selectedFiles();
        d->reject();
    });
    chooseFile(nullptr, filter, pickerStart(file, QString()), QStringLiteral("サウンドの選択"));
    EXPECT_EQ(opened, QDir(dir.path()).absolutePath());
    EXPECT_EQ(selected, QStringList {file});

    whenShown<QFileDialog>([&](QFileDialog* d) {
        opened = d->directory().absolutePath();
        d->reject();
    });
    chooseFolder(nullptr, QStringLiteral("フォルダーを選択してください"), pickerStart(dir.path(), QString()));
    // For a folder start, the dialog must be inside that folder and not in its parent.
    EXPECT_EQ(opened, QDir(dir.path()).absolutePath());
}

// The names the file picker lists in folder, once the folder has been read (the model reads
// it in the background and reports the end with directoryLoaded).
QStringList listedNames(QFileDialog* d, const QString& folder)
{
    // The model belongs to the dialog Qt draws itself. Without it there is nothing to list, and
    // the empty result makes the comparison fail.
    auto* model = d->findChild<QFileSystemModel*>();
    if (!model) return {};
    bool loaded = false;
    // Connected before setDirectory, so the report cannot come too early to be heard. The model
    // may report other folders as well, so paths are compared, and loaded stays true once set.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, model,
        [&loaded, folder](const QString& path) { loaded = loaded || QDir(path) == QDir(folder); });
    d->setDirectory(folder);
    // The wait is bounded: 400 tries with 5 ms of sleep each make at least 2 seconds, plus up to
    // 10 ms of event handling per try. The sleep gives the reading thread time, and processEvents
    // delivers its signal.
    for (int tries = 0; tries < 400 && !loaded; ++tries) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    // Handles what is still queued after the report, before the rows are counted.
    QCoreApplication::processEvents();
    const QModelIndex root = model->index(folder);
    QStringList names;
    // Rows hidden by the dialog's current type are not counted, so the names show what the filter
    // lets through.
    for (int r = 0; r < model->rowCount(root); ++r)
        names.append(model->index(r, 0, root).data().toString());
    // Sorted so that the result does not depend on the order the dialog shows.
    names.sort();
    return names;
}

TEST(FilePicker, TypesMatchFileNamesWhateverTheirCase)
{
    QTemporaryDir dir;
    // Three spellings of one extension, two of another, and a .txt that neither type may list.
    for (const char* name : {"lower.4ri", "upper.4RI", "mixed.4Ri", "other.txt", "chime.WAV", "key.wav"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);

    struct Case {
        QString filter;
        QString type; // the type shown, exactly as the caller wrote it
        QStringList listed;
    };
    const Case cases[] = {
        {QStringLiteral("整理券プラグイン(*.4RI)") + nul() + QStringLiteral("*.4RI") + nul() + nul(),
            QStringLiteral("整理券プラグイン(*.4RI)"),
            {QStringLiteral("lower.4ri"), QStringLiteral("mixed.4Ri"), QStringLiteral("upper.4RI")}},
        {QStringLiteral("Waveサウンド(*.wav)") + nul() + QStringLiteral("*.wav") + nul() + nul(),
            QStringLiteral("Waveサウンド(*.wav)"), {QStringLiteral("chime.WAV"), QStringLiteral("key.wav")}},
    };
    for (const Case& c : cases) {
        QStringList listed;
        QString type;
        bool ownDialog = false;
        whenShown<QFileDialog>([&](QFileDialog* d) {
            // A native dialog may match the patterns case-sensitively.
            ownDialog = d->testOption(QFileDialog::DontUseNativeDialog);
            // fileTypeCombo is the object name inside Qt's own dialog. Matching in any case must
            // not alter the text the operator reads, so it is compared with the caller's wording.
            type = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            listed = listedNames(d, dir.path());
            d->reject();
        });
        chooseFile(nullptr, c.filter, QString(), QStringLiteral("プラグインの選択"));
        EXPECT_TRUE(ownDialog);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(listed, c.listed) << c.type.toStdString();
    }
}

// Receives what the desktop services would hand to the file browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to be a slot, because setUrlHandler is given the name "open" and calls it through the
    // meta-object.
    void open(const QUrl& url) { urls.append(url); }
};

TEST(FolderBrowser, HandsAnExistingFolderOverAsAFileUrlAndIgnoresTheRest)
{
    UrlCatcher catcher;
    // From here on, file URLs go to the catcher and no file browser starts. The handler is removed
    // again while the catcher still exists.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QTemporaryDir dir;
    // A name a shell would act on is only a name here.
    const QString odd = dir.filePath(QStringLiteral("運賃 $(touch x); `y` & z"));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString plainFile = dir.filePath(QStringLiteral("file.hy3"));
    QFile(plainFile).open(QIODevice::WriteOnly);

    EXPECT_TRUE(showFolderInFileBrowser(odd));
    // A relative folder is accepted but must be handed over as an absolute path, checked below
    // against the working folder.
    EXPECT_TRUE(showFolderInFileBrowser(QStringLiteral(".")));
    EXPECT_FALSE(showFolderInFileBrowser(QString()));
    EXPECT_FALSE(showFolderInFileBrowser(QStringLiteral("   ")));
    EXPECT_FALSE(showFolderInFileBrowser(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(showFolderInFileBrowser(plainFile));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Five folder texts and files went in besides these, or were refused without a URL; two
    // entries prove that only the accepted calls handed one over. It is an ASSERT because the
    // lines below index the list.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(odd));
    // The round trip shows that spaces, "&", ";" and Japanese survive being put into a URL.
    EXPECT_EQ(catcher.urls[0].toLocalFile(), odd);
    EXPECT_EQ(catcher.urls[1].toLocalFile(), QDir::currentPath());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
}

} // namespace

#include "PickersTest.moc"
