#pragma once
// The program's own modules and the system libraries a feature alone needs, loaded when the
// feature first needs them (so they are not loaded at start-up): a module is looked for beside
// the executable, then in ../lib/fareboard/ (where it is installed, and where the build puts it);
// a system library where the system's loader looks. Each stays loaded for the process's life.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pluginload {

// A system library as resolveSystem takes it: QLibrary's name and the version in its file name.
struct SystemLibrary {
    QString name;
    QString version;
};

// Where module name is looked for, in order (full file names).
QStringList candidates(const QString& name);
// A system library loaded at the first call (QLibrary's name and major version, e.g.
// "fluidsynth", 3 for libfluidsynth.so.3) and its function symbol; nullptr and *error (Japanese)
// when it is not there or has no such function. Stays loaded for the process's life.
QFunctionPointer resolveSystem(const QString& name, int version, const char* symbol, QString* error);
// The same for a library whose file name carries more than the major version ("zint", "2.11"
// for libzint.so.2.11).
QFunctionPointer resolveSystem(
    const QString& name, const QString& version, const char* symbol, QString* error);
// The one file name resolveSystem loads for a library and its version, searched for where the
// system's loader looks ("libzint.so.2.11" for "zint", "2.11" on Linux); nothing else is tried.
QString systemFileName(const QString& name, const QString& version);
// Loads module name (at the first call) and gives its function symbol. On failure returns
// nullptr and says why in *error (Japanese): not found, not loadable (a library it needs is
// missing), or without that function.
QFunctionPointer resolve(const QString& name, const char* symbol, QString* error);

} // namespace pluginload
