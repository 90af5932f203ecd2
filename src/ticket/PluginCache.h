#pragma once
// Parsed ticket plug-ins by path, re-read only when the file's modification time or size changes,
// so drawing a ticket at every stop does not parse the file again. Rejected files are remembered
// too. The composition root owns the one cache the options page and the console's preview share.
// Single-threaded, like the rest of the program.

#include "ticket/TicketPlugin.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

namespace ticket {

class PluginCache {
public:
    // The plug-in at path, or nullptr when it is missing or rejected.
    std::shared_ptr<const Plugin> get(const QString& path);
    // How many times a file was read and parsed (for tests and benchmarks).
    int parses() const { return m_parses; }

private:
    struct Entry {
        QDateTime mtime;
        qint64 size = -1;
        std::shared_ptr<const Plugin> plugin;
    };
    QHash<QString, Entry> m_entries;
    int m_parses = 0;
};

} // namespace ticket
