#pragma once
// The small dialog of "録画…": the format (MP4 or WebM), the picture size (the board's own,
// 720p, 1080p), the frame rate (30 or 60) and the file. The file's ending follows the format.

#include "recording/RecordingFormat.h"

#include <QDialog>

class IDialogs;
class QCheckBox;
class QComboBox;
class QLineEdit;

class RecordingDialog final : public QDialog {
    Q_OBJECT
public:
    // boardSize: shown beside the board-size choice. settings: what the dialog starts from.
    // dialogs (not owned): the save picker "参照…" opens and the warning about the file's ending.
    RecordingDialog(QSize boardSize, const recording::RecordingSettings& settings, IDialogs& dialogs,
        QWidget* parent = nullptr);

    recording::RecordingSettings settings() const;
    // Offers "自動運行で終点まで録画" (when the program has the automatic ride).
    void setRideOffered(bool offered);
    QCheckBox* rideBox() const { return m_ride; }

    QComboBox* formatBox() const { return m_format; }
    QComboBox* sizeBox() const { return m_size; }
    QComboBox* fpsBox() const { return m_fps; }
    QLineEdit* fileEdit() const { return m_file; }

    // A file name in the user's video folder (or home) named for the moment.
    static QString suggestedPath(recording::Container container);

    void accept() override;

private:
    void browse();
    void followFormat();

    QComboBox* m_format = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_fps = nullptr;
    QLineEdit* m_file = nullptr;
    QCheckBox* m_ride = nullptr;
    IDialogs& m_dialogs;
};
