#pragma once
// Small plug-in files written into a temporary folder for the tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class PluginFiles {
public:
    // Writes bytes to name in the folder and returns the file's path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        file.write(bytes);
        return path;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A minimal valid plug-in; extra is spliced in as further top-level members ("..., ").
inline QByteArray pluginJson(
    const QByteArray& extra = {}, const QByteArray& elements = "[]", int width = 100, int height = 200)
{
    return "{\"format\":\"fareboard-ticket\",\"version\":1,\"width\":" + QByteArray::number(width)
        + ",\"height\":" + QByteArray::number(height) + "," + extra + "\"elements\":" + elements + "}";
}
