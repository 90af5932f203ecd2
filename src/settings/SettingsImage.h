#pragma once
// One settings file's values as stored, one per field of the settings schema (by its index in
// settingsschema::fields()): a number for every field but the texts, a text for those. It
// holds exactly what a file holds, values the program would not take included.

#include <QString>
#include <vector>

class SettingsImage {
public:
    // Every number 0 and every text empty: what a file of no bytes reads as.
    SettingsImage();

    qint32 number(std::size_t field) const { return m_numbers[field]; }
    void setNumber(std::size_t field, qint32 value) { m_numbers[field] = value; }
    const QString& text(std::size_t field) const { return m_texts[field]; }
    void setText(std::size_t field, const QString& text) { m_texts[field] = text; }

    bool operator==(const SettingsImage&) const = default;

private:
    std::vector<qint32> m_numbers;
    std::vector<QString> m_texts;
};
