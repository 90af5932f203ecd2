#pragma once
// A control's saved properties as its host stores them: keys matched without regard to case,
// values as stored. A control writes only values that differ from its defaults and reads a
// missing key as its default.

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class PropertyBag {
public:
    bool contains(const QString& key) const { return find(key) >= 0; }
    // The stored value, or defaultValue when the key is missing.
    QVariant read(const QString& key, const QVariant& defaultValue) const
    {
        const qsizetype i = find(key);
        return i >= 0 ? m_entries[i].second : defaultValue;
    }
    // Stores value unless it equals defaultValue; an equal value removes a stored entry.
    void write(const QString& key, const QVariant& value, const QVariant& defaultValue)
    {
        const qsizetype i = find(key);
        if (value == defaultValue) {
            if (i >= 0) m_entries.removeAt(i);
            return;
        }
        if (i >= 0)
            m_entries[i].second = value;
        else
            m_entries.append({key, value});
    }
    // Stores value whatever it is (a host's design values).
    void set(const QString& key, const QVariant& value)
    {
        const qsizetype i = find(key);
        if (i >= 0)
            m_entries[i].second = value;
        else
            m_entries.append({key, value});
    }
    // Keys in the order they were first written.
    QStringList keys() const
    {
        QStringList out;
        for (const auto& e : m_entries)
            out.append(e.first);
        return out;
    }
    qsizetype size() const { return m_entries.size(); }

private:
    qsizetype find(const QString& key) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }
    QList<std::pair<QString, QVariant>> m_entries;
};
