#pragma once
// The ticket plug-in the program has selected: the settings restore and the options page select
// through it, and the options page and the console's company list follow it. A selection that
// fails leaves what was selected before.

#include "ticket/PluginCache.h"
#include "ticket/TicketPlugin.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TicketPluginSelection : public QObject {
    Q_OBJECT
public:
    // The outcome of the last select.
    enum class Result {
        NothingSelected, // no select yet
        Loaded,
        EmptyPath,
        Rejected, // missing, or not a usable plug-in
    };

    // plugins: the program's one cache of parsed plug-ins (not owned).
    explicit TicketPluginSelection(ticket::PluginCache& plugins);

    // Reads the plug-in at path through the cache. When it is usable it becomes the selection and
    // changed() is emitted; an empty path or a rejected file changes nothing but result().
    // True when loaded.
    bool select(const QString& path);
    // The operator's choice of a file: the company names shown are dropped first
    // (companiesDropped(), whatever the outcome), then select(path).
    bool choose(const QString& path);

    Result result() const { return m_result; }
    // The selected plug-in; empty and zeros until one was loaded.
    const QString& path() const { return m_path; }
    const ticket::PluginInfo& info() const { return m_info; }
    const QString& notes() const { return m_notes; }
    // Its switchable company names; empty when it switches none (info().switchableCompanies < 1).
    const QStringList& companies() const { return m_companies; }
    bool hasPlugin() const { return !m_path.isEmpty(); }

signals:
    // A plug-in was loaded (also the same one again): its description is here to show, and its
    // company names to add after those shown.
    void changed();
    // The company names shown so far are to go.
    void companiesDropped();

private:
    ticket::PluginCache& m_plugins;
    Result m_result = Result::NothingSelected;
    QString m_path;
    ticket::PluginInfo m_info {};
    QString m_notes;
    QStringList m_companies;
};
