/*
 * Each lookup starts from the file's state on disk: a vanished file loses its entry, an unchanged
 * one gives the stored result, and the rest are parsed and stored again.
 */
#include "ticket/PluginCache.h"

#include <QFileInfo>

namespace ticket {

std::shared_ptr<const Plugin> PluginCache::get(const QString& path)
{
    if (path.isEmpty()) return nullptr;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        m_entries.remove(path);
        return nullptr;
    }
    const QDateTime mtime = info.lastModified();
    const qint64 size = info.size();
    const auto it = m_entries.constFind(path);
    if (it != m_entries.constEnd() && it->mtime == mtime && it->size == size) return it->plugin;
    ++m_parses;
    // Stays null for an oversized or refused file, and that null is stored as the result.
    std::shared_ptr<const Plugin> plugin;
    if (size <= kMaxFileBytes) {
        if (auto parsed = loadPlugin(path)) plugin = std::make_shared<const Plugin>(std::move(*parsed));
    }
    m_entries.insert(path, Entry {mtime, size, plugin});
    return plugin;
}

} // namespace ticket
