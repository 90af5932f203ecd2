/*
 * Sizes both vectors by the schema, so a field index fits either.
 */
#include "settings/SettingsImage.h"

#include "settings/SettingsSchema.h"

SettingsImage::SettingsImage()
    : m_numbers(settingsschema::fields().size(), 0)
    , m_texts(settingsschema::fields().size())
{
}
