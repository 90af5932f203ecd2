// The ticket plug-in host: the ZE4_* operations of the companion library over our own plug-in
// format. Every call goes through the shared cache, so a file is parsed once per change.

#include "CompanionLib.h"
#include "Cp932.h"
#include "TicketPlugin.h"

#include <QComboBox>
#include <QPlainTextEdit>

qint32 ZE4_GetPlgInfo(const QString& path, PlgInfo& info)
{
    const auto plugin = ticket::hostCache().get(path);
    if (!plugin) return 0;
    info = plugin->info;
    return 1;
}

qint32 ZE4_SetPlgComment(const QString& path, QPlainTextEdit* box)
{
    const auto plugin = ticket::hostCache().get(path);
    if (!plugin || !box) return 0;
    box->setPlainText(plugin->notes);
    return 1;
}

qint32 ZE4_SetCorpAddList(const QString& path, QComboBox* list)
{
    const auto plugin = ticket::hostCache().get(path);
    if (!plugin || !list) return 0;
    list->addItems(plugin->companies);
    return 1;
}

qint32 ZE4_DrawSeiriken(const QString& path, QImage& target, const QByteArray& chimei, const QByteArray& date,
    const QByteArray& time, qint32 keito, qint16 seiriNum, qint16 stopPos, qint16 corpIndex)
{
    const auto plugin = ticket::hostCache().get(path);
    if (!plugin) return 0;
    const ticket::TicketFields fields {
        cp932::decode(chimei), cp932::decode(date), cp932::decode(time), keito, seiriNum, stopPos, corpIndex};
    ticket::renderTicket(*plugin, fields, target);
    return 1;
}
