/*
 * Puts an action on the board that creates the phone console through a factory looked up in a
 * module. The first open() that succeeds keeps the console and later ones just show its window; a
 * failed one keeps nothing, so the next call tries again.
 */
#include "remote/RemoteControls.h"

#include "platform/Dialogs.h"
#include "platform/PluginLoad.h"

#include <QAction>
#include <QWidget>

namespace remote {

RemoteControls::RemoteControls(QWidget& board, IRemotePorts& ports, QString module)
    : QObject(&board)
    , m_board(board)
    , m_ports(ports)
    , m_module(std::move(module))
    , m_open(new QAction(QStringLiteral("スマートフォンで操作…"), &board))
{
    m_open->setObjectName(QStringLiteral("remoteAction"));
    connect(m_open, &QAction::triggered, this, [this] {
        QString why;
        if (!open(&why) && m_dialogs)
            m_dialogs->message(
                &m_board, IDialogs::Icon::Warning, QString::fromUtf16(IDialogs::kDefaultTitle), why);
    });
}

RemoteControls::~RemoteControls() = default;

bool RemoteControls::open(QString* error)
{
    if (!m_console) {
        QString why;
        const auto make
            = reinterpret_cast<RemoteConsoleFactory>(pluginload::resolve(m_module, kRemoteFactory, &why));
        IRemoteConsole* console = make ? make(kRemoteInterface, &m_ports) : nullptr;
        if (!console) {
            // A factory was found but returned null; since m_ports is a reference and cannot be
            // null, the interface version is what it refused.
            if (make) why = QStringLiteral("%1 の版が合いません").arg(m_module);
            if (error) *error = QStringLiteral("スマートフォンで操作する部品を使えません: %1").arg(why);
            return false;
        }
        m_console.reset(console);
    }
    m_console->showWindow();
    return true;
}

void RemoteControls::stop()
{
    if (m_console) m_console->stop();
}

} // namespace remote
