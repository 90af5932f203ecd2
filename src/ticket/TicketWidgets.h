#pragma once
// What a plug-in file puts into widgets, through the shared cache: its notes into the options
// page's notes box and its company names into the console's company list. A path that is empty,
// missing or rejected, or a missing widget, gives 0 and changes nothing.

#include "ticket/PluginCache.h"

#include <QString>

class QComboBox;
class QPlainTextEdit;

namespace ticket {

// Replaces box's text with the plug-in's notes. Non-zero when done.
qint32 fillPluginComment(PluginCache& plugins, const QString& path, QPlainTextEdit* box);

// Adds the plug-in's company names after list's items. Non-zero when done.
qint32 fillCompanyList(PluginCache& plugins, const QString& path, QComboBox* list);

} // namespace ticket
