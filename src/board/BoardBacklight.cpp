#include "board/BoardBacklight.h"

#include "board/DisplayBoardWindow.h"
#include "board/PictureData.h"
#include "platform/RegularFile.h"
#include "settings/OptionStore.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <new>

bool fileExists(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

int loadPanelPicture(const QString& path, QImage& out)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // A missing file in an existing folder, or a folder along the path that is missing or
        // is not a folder.
        const QFileInfo folder(info.absolutePath());
        return folder.isDir() ? 53 : 76;
    }
    if (info.isDir()) return 75;

    // Opened only as a regular file and without waiting: a pipe swapped in after the check
    // above must not hang the board.
    QFile file(path);
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome == regularfile::Opened::NotAFile) return 75;
    if (opened.outcome != regularfile::Opened::Yes) {
        switch (file.error()) {
        case QFileDevice::ResourceError:
            return 7;
        case QFileDevice::ReadError:
            return 57;
        default:
            return 75;
        }
    }
    // The image reader reports a device that fails to read as "no picture": try the first
    // bytes first, so such a failure is told apart.
    char head[16];
    if (file.read(head, sizeof head) < 0 || !file.seek(0)) return 57;
    // The kind of picture is decided by its content, not by its name.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image)) {
        switch (reader.error()) {
        case QImageReader::DeviceError:
            return 57;
        case QImageReader::FileNotFoundError:
            return 53;
        default:
            return 481;
        }
    }
    // The reader takes a file cut short as good and shows whatever memory or filler stands
    // where its pixels are missing: such a file is no valid picture.
    if (!file.seek(0)) return 57;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return 57;
    if (!pictureDataComplete(bytes)) return 481;
    out = image;
    return 0;
}

QString backlightErrorText(int number)
{
    QString explanation;
    switch (number) {
    case 7:
    case 28:
    case 51:
        explanation = QStringLiteral(
            "　内部的なエラーです。みずたま鉄道へ報告してください。エラー場所：frmCtl.Option4_Click()");
        break;
    case 53:
    case 75:
    case 76:
        explanation = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
        break;
    case 57:
    case 68:
        explanation = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
        break;
    case 481:
        explanation = QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
        break;
    default:
        break;
    }
    return QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(number) + explanation;
}

BoardBacklight::BoardBacklight(BacklightState& state, OptionStore& store, DisplayBoardWindow& board)
    : m_store(store)
    , m_board(board)
{
    connect(&state, &BacklightState::selected, this, &BoardBacklight::show);
}

void BoardBacklight::show(BacklightLevel level)
{
    const int index = static_cast<int>(level);
    const qint32 colour = m_store.ticketNumbers.colours[index];
    int error = 0;
    try {
        const auto& pictures = m_store.boardPictures;
        if (pictures.source == OptionValues::PictureSource::PerState
            && pictures.byState[index] == OptionValues::PictureChoice::UserFile) {
            const QString& name = pictures.files[index];
            if (fileExists(name)) {
                QImage picture;
                error = loadPanelPicture(name, picture);
                if (error == 0) m_board.setPicture(picture);
            }
        } else {
            m_board.setPicture(m_board.artwork(index));
        }
    } catch (const std::bad_alloc&) {
        error = 7;
    }

    if (error != 0)
        m_board.dialogs().message(
            &m_board, IDialogs::Icon::Critical, QStringLiteral("エラー"), backlightErrorText(error));
    m_board.setLabelColour(colour);
}
