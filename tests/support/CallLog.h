#pragma once
// One log of calls in call order, shared by recording fakes, so a test can check both what
// happened and when.

#include <QString>
#include <QStringList>

struct CallLog {
    QStringList calls;
    void add(const QString& s) { calls.append(s); }
    int indexOf(const QString& s) const { return int(calls.indexOf(s)); }
    QStringList matching(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls) {
            if (c.startsWith(prefix)) out.append(c);
        }
        return out;
    }
};
