#pragma once
// スマートフォンで操作: the server's window. The address as selectable text and as a QR code, the
// choice of where it listens, 切断 (every phone out, a new address), 停止 and the number of
// phones connected. Closing the window leaves the server running; 停止 stops it.

#include <QImage>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace remote {

class RemoteServer;

// The QR code of text, each module size pixels wide with a quiet zone of four modules, or a
// null picture (and *error, Japanese) when zint cannot make it.
QImage qrCode(const QString& text, int size, QString* error);

class RemoteWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RemoteWindow(RemoteServer& server, QWidget* parent = nullptr);
    // Starts the server when it is not running, as the choice shows.
    void startIfStopped();

private:
    void showState();
    void restart();

    RemoteServer& m_server;
    QComboBox* m_interfaces = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_disconnect = nullptr;
    QPushButton* m_stop = nullptr;
};

} // namespace remote
