/*
 * Marks the run failed, then hands the message to the writer as one block of text.
 */
#include "app/ScriptedReport.h"

#include <QStringList>
#include <cstdio>

ScriptedReport::ScriptedReport(std::function<void(const QString& line)> write)
    : m_write(std::move(write))
{
    if (!m_write)
        m_write = [](const QString& line) {
            std::fputs(line.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        };
}

void ScriptedReport::fail(const QString& text)
{
    *m_failed = true;
    QString shown = text;
    // The pair goes first, or its CR would become a second line break: "a\r\nb" gives "fareboard:
    // a" with "b" indented below.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    const QStringList lines = shown.trimmed().split(u'\n');
    m_write(QStringLiteral("fareboard: %1\n").arg(lines.join(QStringLiteral("\n    "))));
}

std::function<void(const QString& title, const QString& text)> ScriptedReport::messages()
{
    // The returned function holds this, so it must not be called after the report is gone.
    return [this](const QString&, const QString& text) { fail(text); };
}
