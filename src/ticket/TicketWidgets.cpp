#include "ticket/TicketWidgets.h"

#include "ticket/TicketConsole.h"
#include "ticket/TicketPluginSelection.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace ticket {

qint32 fillPluginComment(PluginCache& plugins, const QString& path, QPlainTextEdit* box)
{
    const auto plugin = plugins.get(path);
    if (!plugin || !box) return 0;
    box->setPlainText(plugin->notes);
    return 1;
}

qint32 fillCompanyList(PluginCache& plugins, const QString& path, QComboBox* list)
{
    const auto plugin = plugins.get(path);
    if (!plugin || !list) return 0;
    list->addItems(plugin->companies);
    return 1;
}

} // namespace ticket

void ticket::followSelection(TicketPluginSelection& selection, ITicketConsole& console)
{
    // The connections outlive this call: they keep the two by pointer.
    QObject::connect(&selection, &TicketPluginSelection::changed, &selection,
        [selection = &selection, console = &console] {
            console->setPreviewSize(selection->info().width, selection->info().height);
            if (QComboBox* list = console->companyList(); list && !selection->companies().isEmpty())
                list->addItems(selection->companies());
        });
    QObject::connect(&selection, &TicketPluginSelection::companiesDropped, &selection, [console = &console] {
        if (QComboBox* list = console->companyList()) list->clear();
    });
}
