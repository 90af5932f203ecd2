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

// A table of a system library's functions, resolved together at their first use. The feature
// lists the names in a macro of its own, FB_X_FUNCTIONS(F), declares the table's members with
// FB_X_FUNCTIONS(FB_SYSTEM_FUNCTION) (a pointer of the header's type each) and resolves them, in
// a function with the table `api`, the `library` and a QString `why`, with
// FB_X_FUNCTIONS(FB_SYSTEM_RESOLVE): the first function missing says why, and the rest are then
// not looked for.
// The argument names a function and a member: in parentheses it would be neither.
#define FB_SYSTEM_FUNCTION(name) decltype(&::name) name = nullptr; // NOLINT(bugprone-macro-parentheses)
#define FB_SYSTEM_RESOLVE(name) pluginload::resolveInto(api.name, library, #name, &why);

// Resolves function as symbol of library, unless *error already says why an earlier function
// was not there; true when it is there.
template <class Function>
bool resolveInto(Function*& function, const SystemLibrary& library, const char* symbol, QString* error)
{
    if (!error->isEmpty()) return false;
    function = reinterpret_cast<Function*>(resolveSystem(library.name, library.version, symbol, error));
    return function != nullptr;
}

} // namespace pluginload
