#pragma once
// The settings schema's index of a field by its name ("Combo1", "Form1.Degit(12).FillZero"), for
// tests that set or read single fields of a settings image. An unknown name fails the test.

#include "settings/SettingsSchema.h"

#include <QString>
#include <stdexcept>
#include <string>
#include <string_view>

inline std::size_t fieldAt(std::string_view name)
{
    const auto i = settingsschema::indexOf(name);
    if (!i) throw std::invalid_argument("no settings field " + std::string(name));
    return *i;
}

inline std::size_t fieldAt(const char* name)
{
    return fieldAt(std::string_view(name));
}

inline std::size_t fieldAt(const QString& name)
{
    return fieldAt(name.toStdString());
}
