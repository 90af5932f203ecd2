/*
 * Turns a library name and a symbol into a function pointer, loading the library on first use and
 * keeping it in one shared map. resolve() picks the first existing file from candidates(), while
 * resolveSystem() asks the system's loader for the single name from systemFileName(). Only a
 * library that loaded enters the map, so a failed load is tried afresh at the next call.
 */
#include "platform/PluginLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <map>
#include <memory>
#include <mutex>

namespace pluginload {
namespace {

QString programFolder()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    // Without an application object Qt cannot tell the program's folder, so it comes from the
    // kernel's link to the running executable, with symbolic links resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#else
    return QDir::currentPath();
#endif
}

QString fileNameOf(const QString& name)
{
#ifdef Q_OS_WIN
    return name + QStringLiteral(".dll");
#else
    return name + QStringLiteral(".so");
#endif
}

// Held from the lookup through load and insert to the symbol search, so two threads cannot load
// one entry twice. It is not recursive: code run under it must not call resolve() or
// resolveSystem().
std::mutex g_mutex;
// Loaded modules by name; never unloaded.
std::map<QString, std::unique_ptr<QLibrary>> g_loaded;

} // namespace

QFunctionPointer resolveSystem(const QString& name, int version, const char* symbol, QString* error)
{
    // Takes no lock itself, because the overload called here does. Version 3 becomes "3", so both
    // overloads share one map entry.
    return resolveSystem(name, QString::number(version), symbol, error);
}

QFunctionPointer resolveSystem(
    const QString& name, const QString& version, const char* symbol, QString* error)
{
    const std::lock_guard lock(g_mutex);
    // The prefix keeps a system library apart from a module of the same name, which resolve()
    // stores under the bare name: "zint" with "2.11" gives "system:zint.2.11".
    const QString key = QStringLiteral("system:%1.%2").arg(name).arg(version);
    auto found = g_loaded.find(key);
    if (found == g_loaded.end()) {
        // The exact file name only: QLibrary given a name and a version also tries names without
        // the version, which could load another ABI of the library (or any file of that name).
        const QString exact = systemFileName(name, version);
        auto library = std::make_unique<QLibrary>(exact);
        QString why;
        if (!library->load())
            why = library->errorString();
        else if (QFileInfo(library->fileName()).fileName() != exact) {
            why = QStringLiteral("%1 でなく %2 が見つかりました")
                      .arg(exact, QDir::toNativeSeparators(library->fileName()));
            // Destroying a QLibrary does not unload it, so without this call the rejected library
            // would stay in the process.
            library->unload();
        }
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("ライブラリ %1（版 %2）を読み込めません: %3").arg(name, version, why);
            return nullptr;
        }
        found = g_loaded.emplace(key, std::move(library)).first;
    }
    const QFunctionPointer function = found->second->resolve(symbol);
    if (!function && error)
        *error = QStringLiteral("%1 に %2 がありません（版が合いません）")
                     .arg(QDir::toNativeSeparators(found->second->fileName()), QString::fromLatin1(symbol));
    return function;
}

QString systemFileName(const QString& name, const QString& version)
{
#if defined(Q_OS_WIN)
    return QStringLiteral("%1-%2.dll").arg(name, version);
#elif defined(Q_OS_DARWIN)
    return QStringLiteral("lib%1.%2.dylib").arg(name, version);
#else
    return QStringLiteral("lib%1.so.%2").arg(name, version);
#endif
}

QStringList candidates(const QString& name)
{
    const QString folder = programFolder();
    const QString file = fileNameOf(name);
    // With the program in /usr/bin, module "x" on Linux gives /usr/bin/x.so, then
    // /usr/lib/fareboard/x.so; cleanPath folds the "..".
    return {
        QDir(folder).filePath(file), QDir::cleanPath(folder + QStringLiteral("/../lib/fareboard/") + file)};
}

QFunctionPointer resolve(const QString& name, const char* symbol, QString* error)
{
    const std::lock_guard lock(g_mutex);
    auto found = g_loaded.find(name);
    if (found == g_loaded.end()) {
        const QStringList files = candidates(name);
        QString path;
        for (const QString& f : files)
            if (QFileInfo(f).isFile()) {
                path = f;
                break;
            }
        if (path.isEmpty()) {
            if (error)
                *error
                    = QStringLiteral("%1 が見つかりません（探した場所: %2）")
                          .arg(fileNameOf(name), QDir::toNativeSeparators(files.join(QStringLiteral("、"))));
            return nullptr;
        }
        auto library = std::make_unique<QLibrary>(path);
        // A file that exists but does not load ends the attempt; the second candidate is not tried
        // in its place.
        if (!library->load()) {
            if (error)
                *error = QStringLiteral("%1 を読み込めません（必要なライブラリがないか、壊れています）: %2")
                             .arg(QDir::toNativeSeparators(path), library->errorString());
            return nullptr;
        }
        found = g_loaded.emplace(name, std::move(library)).first;
    }
    // A missing symbol leaves the module in the map, so a later call for another symbol needs no
    // new load.
    const QFunctionPointer function = found->second->resolve(symbol);
    if (!function && error)
        *error = QStringLiteral("%1 に %2 がありません（版が合いません）")
                     .arg(QDir::toNativeSeparators(found->second->fileName()), QString::fromLatin1(symbol));
    return function;
}

} // namespace pluginload
