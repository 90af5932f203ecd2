// The remote module: the one function the program looks up in it (see RemotePorts.h).
#include "remote/RemotePorts.h"
#include "remote/RemoteServer.h"
#include "remote/RemoteWindow.h"

#include <QtGlobal>

namespace {

class RemoteConsole final : public remote::IRemoteConsole {
public:
    explicit RemoteConsole(remote::IRemotePorts& ports)
        : m_server(ports)
        , m_window(m_server)
    {
    }
    void showWindow() override
    {
        m_window.startIfStopped();
        m_window.show();
        m_window.raise();
        m_window.activateWindow();
    }
    void stop() override
    {
        m_server.stop();
        m_window.hide();
    }

private:
    // Declared before the window, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the server outlives the window.
    remote::RemoteServer m_server;
    remote::RemoteWindow m_window;
};

} // namespace

// C linkage keeps the exported name unmangled, so a lookup by kRemoteFactory can find it. The
// caller owns the object returned.
extern "C" Q_DECL_EXPORT remote::IRemoteConsole* fareboard_remote_new(
    int interfaceVersion, remote::IRemotePorts* ports)
{
    if (interfaceVersion != remote::kRemoteInterface || !ports) return nullptr;
    return new RemoteConsole(*ports);
}
