/*
 * Builds the form from the given settings and reads it back through settings(). The combo boxes
 * carry their values as item data, so the labels can change without touching the reading side.
 * Format and file name are kept in step at three points: followFormat swaps a known ending when
 * the format changes, browse adds a missing one to the picked name, and accept refuses to close on
 * a mismatch.
 */
#include "recording/RecordingDialog.h"

#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

using recording::Container;
using recording::PictureSize;

RecordingDialog::RecordingDialog(
    QSize boardSize, const recording::RecordingSettings& settings, IDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("recordingDialog"));
    setWindowTitle(QStringLiteral("録画"));
    auto* form = new QFormLayout(this);

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("recordingFormat"));
    m_format->addItem(QStringLiteral("MP4 (H.264 + AAC)"), int(Container::Mp4));
    m_format->addItem(QStringLiteral("WebM (VP9 + Opus)"), int(Container::WebM));
    // The index follows the order of the two addItem calls above; change them together.
    m_format->setCurrentIndex(settings.container == Container::Mp4 ? 0 : 1);
    m_format->setAccessibleName(QStringLiteral("形式"));
    m_format->setAccessibleDescription(QStringLiteral("録画するファイルの形式"));
    form->addRow(QStringLiteral("形式:"), m_format);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("recordingSize"));
    // Shows the size that will be recorded, after rounding: a board of 801 × 600 is listed as 802
    // × 600.
    const QSize own = recording::pictureSize(PictureSize::Board, boardSize);
    m_size->addItem(QStringLiteral("表示器の大きさ (%1 × %2)").arg(own.width()).arg(own.height()),
        int(PictureSize::Board));
    m_size->addItem(QStringLiteral("1280 × 720 (720p)"), int(PictureSize::Hd720));
    m_size->addItem(QStringLiteral("1920 × 1080 (1080p)"), int(PictureSize::Hd1080));
    // Looked up by value, so this box may be reordered freely; each PictureSize has an entry.
    m_size->setCurrentIndex(m_size->findData(int(settings.size)));
    m_size->setAccessibleName(QStringLiteral("大きさ"));
    m_size->setAccessibleDescription(QStringLiteral("録画する画面の大きさ"));
    form->addRow(QStringLiteral("大きさ:"), m_size);

    m_fps = new QComboBox(this);
    m_fps->setObjectName(QStringLiteral("recordingFps"));
    m_fps->addItem(QStringLiteral("毎秒 30 コマ"), 30);
    m_fps->addItem(QStringLiteral("毎秒 60 コマ"), 60);
    // A rate other than 60 falls back to the 30 entry.
    m_fps->setCurrentIndex(settings.fps == 60 ? 1 : 0);
    m_fps->setAccessibleName(QStringLiteral("コマ数"));
    m_fps->setAccessibleDescription(QStringLiteral("1 秒あたりのコマ数"));
    form->addRow(QStringLiteral("コマ数:"), m_fps);

    auto* fileRow = new QHBoxLayout;
    // A path in the settings wins; the suggestion fills in when it is empty.
    m_file = new QLineEdit(settings.path.isEmpty() ? suggestedPath(settings.container) : settings.path, this);
    m_file->setObjectName(QStringLiteral("recordingFile"));
    m_file->setAccessibleName(QStringLiteral("ファイル"));
    m_file->setAccessibleDescription(QStringLiteral("録画を保存するファイルのパス"));
    m_file->setMinimumWidth(320);
    auto* browseButton = new QPushButton(QStringLiteral("参照..."), this);
    browseButton->setObjectName(QStringLiteral("recordingBrowse"));
    browseButton->setAccessibleName(QStringLiteral("参照..."));
    browseButton->setAccessibleDescription(QStringLiteral("保存先のファイルを選ぶ画面を開きます"));
    fileRow->addWidget(m_file);
    fileRow->addWidget(browseButton);
    form->addRow(QStringLiteral("ファイル:"), fileRow);

    m_ride = new QCheckBox(QStringLiteral("自動運行で終点まで録画する"), this);
    m_ride->setObjectName(QStringLiteral("recordingWithRide"));
    m_ride->setAccessibleName(m_ride->text());
    m_ride->setAccessibleDescription(QStringLiteral("録画と同時に自動運行を始め、終点で録画を終えます"));
    m_ride->setChecked(settings.withRide);
    // Hidden until setRideOffered(true). The tick from the settings is kept meanwhile, but
    // settings() ignores it while the box is hidden.
    m_ride->setVisible(false);
    form->addRow(m_ride);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("録画開始"));
    buttons->button(QDialogButtonBox::Ok)
        ->setAccessibleDescription(QStringLiteral("この設定で録画を始めます"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleDescription(QStringLiteral("録画せずに閉じます"));
    form->addRow(buttons);

    connect(browseButton, &QPushButton::clicked, this, &RecordingDialog::browse);
    // Connected after the boxes are filled and m_file exists, so setting the starting format does
    // not run followFormat.
    connect(m_format, &QComboBox::currentIndexChanged, this, &RecordingDialog::followFormat);
    connect(buttons, &QDialogButtonBox::accepted, this, &RecordingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RecordingDialog::reject);
}

// Falls back to the home folder when the system names no video folder or the named one is not
// there; no folder is created. The time goes down to the second, so two suggestions within one
// second are equal.
QString RecordingDialog::suggestedPath(Container container)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString name = QStringLiteral("fareboard-%1%2")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                                 recording::fileEnding(container));
    return QDir(folder).filePath(name);
}

recording::RecordingSettings RecordingDialog::settings() const
{
    recording::RecordingSettings s;
    s.container = Container(m_format->currentData().toInt());
    s.size = PictureSize(m_size->currentData().toInt());
    s.fps = m_fps->currentData().toInt();
    s.path = m_file->text().trimmed();
    // isHidden, not isVisible: RecordingControls reads the settings after exec() has returned,
    // when the closed dialog makes every child invisible. isHidden is true just when the box
    // itself was hidden.
    s.withRide = !m_ride->isHidden() && m_ride->isChecked();
    return s;
}

void RecordingDialog::setRideOffered(bool offered)
{
    m_ride->setVisible(offered);
}

void RecordingDialog::followFormat()
{
    // The file's ending says the format: it changes with the choice.
    const QString path = m_file->text().trimmed();
    const Container chosen = Container(m_format->currentData().toInt());
    Container named = chosen;
    // A name without a known ending is left as typed, and accept() deals with it. Otherwise the
    // last ending alone is swapped: "trip.v2.mp4" becomes "trip.v2.webm".
    if (recording::containerForPath(path, &named) && named != chosen) {
        const QFileInfo info(path);
        m_file->setText(QDir(info.path()).filePath(info.completeBaseName() + recording::fileEnding(chosen)));
    }
}

void RecordingDialog::browse()
{
    const Container chosen = Container(m_format->currentData().toInt());
    // The Windows form: the description, NUL, the pattern, NUL, and one more NUL.
    const QString filter = chosen == Container::Mp4
        ? QStringLiteral("MP4 動画 (*.mp4)") + QChar(0) + QStringLiteral("*.mp4") + QChar(0) + QChar(0)
        : QStringLiteral("WebM 動画 (*.webm)") + QChar(0) + QStringLiteral("*.webm") + QChar(0) + QChar(0);
    // At the file named in the box when its folder is there, else in the suggested folder.
    QString start = m_file->text().trimmed();
    const QFileInfo typed(start);
    // A bare "trip.mp4", or one in a folder that is not there, keeps its file name but moves to
    // the suggested folder. An empty box gets the whole suggestion.
    if (!typed.isAbsolute() || !QFileInfo(typed.absolutePath()).isDir()) {
        const QFileInfo suggested(suggestedPath(chosen));
        start = QDir(suggested.absolutePath())
                    .filePath(typed.fileName().isEmpty() ? suggested.fileName() : typed.fileName());
    }
    const QString path = m_dialogs.chooseSaveFile(this, filter, start, QStringLiteral("録画の保存先"));
    // No path means nothing was picked; the box keeps its text.
    if (path.isEmpty()) return;
    Container named = chosen;
    // The ending is added, not swapped, so nothing after a dot in the picked name is lost: with
    // MP4 chosen, "trip.v2" becomes "trip.v2.mp4" and "trip.webm" becomes "trip.webm.mp4".
    m_file->setText(recording::containerForPath(path, &named) && named == chosen
            ? path
            : path + recording::fileEnding(chosen));
}

// Checks the name, not the folder. Returning without QDialog::accept() keeps the dialog open with
// its entries, so the name can be corrected.
void RecordingDialog::accept()
{
    const recording::RecordingSettings s = settings();
    Container named = s.container;
    // The order matters: named holds the ending's container once containerForPath has returned
    // true.
    if (s.path.isEmpty() || !recording::containerForPath(s.path, &named) || named != s.container) {
        m_dialogs.message(this, IDialogs::Icon::Warning, QStringLiteral("録画"),
            QStringLiteral("ファイル名は %1 で終わるものにしてください。")
                .arg(recording::fileEnding(s.container)));
        return;
    }
    QDialog::accept();
}
