/*
 * Draws the server's address as a QR code and shows the window that starts, stops and watches the
 * server. The window keeps no running state of its own: showState() reads everything from the
 * server and sets the labels and buttons to match. It runs at the end of construction, after a
 * successful restart() and whenever the server signals a new address or phone count. The chosen
 * entry of the interface box decides where restart() listens.
 */
#include "remote/RemoteWindow.h"

#include "remote/RemoteServer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <zint.h>

namespace remote {

// Encodes the text with zint into vector rectangles and paints them on a white image, so that size
// pixels per module come out whatever unit zint uses. Both failures return a null image and fill
// *error if it was given.
QImage qrCode(const QString& text, int size, QString* error)
{
    const QByteArray bytes = text.toUtf8();
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol) {
        if (error) *error = QStringLiteral("QR コードを作れません。");
        return {};
    }
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 2; // error correction M
    // zint adds no margin of its own; the quiet zone is added below, and a second one would throw
    // off the module count.
    symbol->whitespace_width = 0;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()), 0);
    QImage image;
    // Codes below ZINT_ERROR are success or warnings, where a symbol is still made. The width
    // checks keep the division for unit from meeting zero.
    if (rc < ZINT_ERROR && symbol->vector && symbol->width > 0 && symbol->vector->width > 0) {
        // The vector's units are modules (scale 1); the quiet zone is drawn around them.
        constexpr int quiet = 4;
        // Vector units per module. A symbol 25 modules wide with a vector 50 wide gives unit 2; at
        // size 5 the image is (25 + 8) * 5 = 165 pixels wide.
        const qreal unit = symbol->vector->width / static_cast<float>(symbol->width);
        const int modules = symbol->width + 2 * quiet;
        const int rows = static_cast<int>(symbol->vector->height / unit) + 2 * quiet;
        image = QImage(modules * size, rows * size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter lives in this block only, so it has finished with the image before the image
        // is returned.
        QPainter painter(&image);
        // Pixels per vector unit. With unit 2 and size 5 this is 2.5, so a rectangle at x = 0
        // starts at (0 + 4 * 2) * 2.5 = 20 pixels, right after four quiet modules of 5.
        const qreal scale = size / unit;
        for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
            painter.fillRect(QRectF((r->x + quiet * unit) * scale, (r->y + quiet * unit) * scale,
                                 r->width * scale, r->height * scale),
                Qt::black);
    } else if (error) {
        *error = QStringLiteral("QR コードを作れません: %1").arg(QString::fromLatin1(symbol->errtxt));
    }
    // Reached after success and failure alike, since zint's symbol must be freed by hand; errtxt
    // belongs to it and so is copied into *error before this.
    ZBarcode_Delete(symbol);
    return image;
}

RemoteWindow::RemoteWindow(RemoteServer& server, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_server(server)
{
    setObjectName(QStringLiteral("remoteWindow"));
    setWindowTitle(QStringLiteral("スマートフォンで操作"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("スマートフォンのカメラで QR コードを読み取ると、操作盤を使えます。"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_interfaces = new QComboBox(this);
    m_interfaces->setObjectName(QStringLiteral("remoteInterfaces"));
    // Every interface first (the default), then each of the machine's own addresses alone, then
    // loopback; an item's data is the address it listens on (empty: every interface, "-": loopback).
    m_interfaces->addItem(QStringLiteral("ネットワークのスマートフォンから"), QString());
    // The addresses are read once, while the window is built; a network joined later does not
    // appear in this box.
    for (const NetworkAddress& a : RemoteServer::networkAddresses())
        m_interfaces->addItem(QStringLiteral("%1 のネットワークだけ（%2）").arg(a.ip, a.interfaceName), a.ip);
    m_interfaces->addItem(QStringLiteral("このパソコンだけ"), QStringLiteral("-"));
    m_interfaces->setAccessibleName(QStringLiteral("接続を受け付ける範囲"));
    m_interfaces->setAccessibleDescription(
        QStringLiteral("変えるとアドレスが変わり、つながっているスマートフォンは切れます"));
    layout->addWidget(m_interfaces);

    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("remoteCode"));
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setAccessibleName(QStringLiteral("アドレスの QR コード"));
    layout->addWidget(m_code);

    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("remoteAddress"));
    m_address->setReadOnly(true);
    m_address->setAccessibleName(QStringLiteral("アドレス"));
    m_address->setAccessibleDescription(QStringLiteral("スマートフォンのブラウザーで開くアドレス"));
    layout->addWidget(m_address);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("remoteStatus"));
    m_status->setWordWrap(true);
    m_status->setAccessibleName(QStringLiteral("接続の状態"));
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("開始"), this);
    m_start->setObjectName(QStringLiteral("remoteStart"));
    m_disconnect = new QPushButton(QStringLiteral("切断"), this);
    m_disconnect->setObjectName(QStringLiteral("remoteDisconnect"));
    m_disconnect->setAccessibleDescription(
        QStringLiteral("つながっているスマートフォンをすべて切り、新しいアドレスにします"));
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_stop->setObjectName(QStringLiteral("remoteStop"));
    m_stop->setAccessibleDescription(QStringLiteral("スマートフォンからの操作を止めます"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_disconnect);
    buttons->addWidget(m_stop);
    layout->addLayout(buttons);

    // Connected after the box is filled: adding the first item already changes the current index,
    // which would otherwise restart a server that is running.
    connect(m_interfaces, &QComboBox::currentIndexChanged, this, [this] {
        if (m_server.isRunning()) restart();
    });
    connect(m_start, &QPushButton::clicked, this, [this] { restart(); });
    // This handler and the one for 停止 leave the window alone; it is redrawn when the server emits
    // addressChanged or phonesChanged.
    connect(m_disconnect, &QPushButton::clicked, this, [this] { m_server.endSessions(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_server.stop(); });
    connect(&m_server, &RemoteServer::addressChanged, this, &RemoteWindow::showState);
    connect(&m_server, &RemoteServer::phonesChanged, this, &RemoteWindow::showState);
    // The server may have been running before this window existed, so its present state is shown
    // without waiting for a signal.
    showState();
}

void RemoteWindow::startIfStopped()
{
    if (!m_server.isRunning()) restart();
}

// Serves the first start as well as a change of interface, so start() can be called here while the
// server is already running.
void RemoteWindow::restart()
{
    QString why;
    const QString ip = m_interfaces->currentData().toString();
    const RemoteServer::Reach reach = ip.isEmpty() ? RemoteServer::Reach::EveryInterface
        : ip == QLatin1String("-")                 ? RemoteServer::Reach::ThisComputer
                                                   : RemoteServer::Reach::OneAddress;
    if (!m_server.start(reach, ip, &why)) {
        m_status->setText(QStringLiteral("開始できません: %1").arg(why));
        // Returns without showState(), which would write its own status text over the reason for
        // the failure.
        return;
    }
    showState();
}

void RemoteWindow::showState()
{
    const bool running = m_server.isRunning();
    m_start->setEnabled(!running);
    m_disconnect->setEnabled(running);
    m_stop->setEnabled(running);
    const QString address = m_server.address();
    m_address->setText(address);
    m_address->setAccessibleDescription(running ? address : QStringLiteral("停止中"));
    if (!running) {
        m_code->clear();
        m_code->setText(QStringLiteral("停止中"));
        m_status->setText(QStringLiteral("停止中です。「開始」で受け付けます。"));
        return;
    }
    QString why;
    // Encoded anew on each call, even when only the number of phones has changed. At 5 pixels a
    // module the picture's size follows the length of the address.
    const QImage code = qrCode(address, 5, &why);
    // If the code cannot be made, the reason takes its place, while the address can still be read
    // and copied from the line above the status.
    if (code.isNull())
        m_code->setText(why);
    else
        m_code->setPixmap(QPixmap::fromImage(code));
    const int phones = m_server.phoneCount();
    m_status->setText(phones > 0 ? QStringLiteral("つながっているスマートフォン: %1 台").arg(phones)
                                 : QStringLiteral("つながっているスマートフォンはありません。"));
}

} // namespace remote
