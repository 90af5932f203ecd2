#pragma once
// The program's own modules, loaded when a feature first needs them (so their libraries are not
// loaded at start-up): a module is looked for beside the executable, then in ../lib/fareboard/
// (where it is installed, and where the build puts it), and stays loaded for the process's life.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pluginload {

// Where module name is looked for, in order (full file names).
QStringList candidates(const QString& name);
// Loads module name (at the first call) and gives its function symbol. On failure returns
// nullptr and says why in *error (Japanese): not found, not loadable (a library it needs is
// missing), or without that function.
QFunctionPointer resolve(const QString& name, const char* symbol, QString* error);

} // namespace pluginload
