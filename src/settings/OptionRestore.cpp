#include "settings/OptionRestore.h"

#include "board/BacklightState.h"
#include "settings/OptionStore.h"
#include "settings/SettingsImage.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsValues.h"

namespace {

using Form = SettingsField::Form;
using Step = SettingsField::Step;

// Sets the fields into a copy of the store's values and hands the copy to the store before the
// backlight is replayed and when it goes out of scope, also when a value stopped the restore;
// the store's changed() is emitted then, once, when asked for.
class Restore {
public:
    Restore(OptionStore& store, const SettingsImage& image, bool signal)
        : m_store(store)
        , m_image(image)
        , m_signal(signal)
    {
        m_values.options = store.values();
    }
    ~Restore()
    {
        commit();
        if (m_signal) emit m_store.changed();
    }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

    void commit() { m_store.values() = m_values.options; }

    void set(std::size_t i)
    {
        const SettingsField& f = settingsschema::fields()[i];
        if (f.form == Form::Text) {
            f.textIn(m_values) = m_image.text(i);
            return;
        }
        const qint32 number = m_image.number(i);
        const qint16 value = static_cast<qint16>(number);
        switch (f.form) {
        case Form::Check: // a check box takes 0 (unchecked), 1 (checked) and 2 (greyed)
            if (value < 0 || value > 2) fail(f, value);
            f.setNumber(m_values, value);
            break;
        case Form::Index: // a list takes -1 (no selection) up to its last item
            if (value < -1 || value >= f.items) fail(f, value);
            f.setNumber(m_values, value);
            break;
        case Form::Option: // a selected button selects its choice; a cleared one clears only its own
            f.setNumber(m_values, value != 0 ? -1 : 0);
            break;
        default:
            f.setNumber(m_values, number);
            break;
        }
    }

private:
    [[noreturn]] static void fail(const SettingsField& f, qint16 value)
    {
        throw SettingsError(settingserror::kInvalidPropertyValue,
            QStringLiteral("プロパティの値が無効です。（%1 = %2）").arg(f.name()).arg(value));
    }

    OptionStore& m_store;
    const SettingsImage& m_image;
    SettingsValues m_values;
    bool m_signal;
};

void restore(OptionStore& store, const SettingsImage& image, BacklightState& backlight,
    const std::function<void(const QString&)>& loadPlugin, bool signal)
{
    {
        Restore restore(store, image, signal);
        const auto fields = settingsschema::fields();
        for (int s = int(Step::Folders); s <= int(Step::TicketPreview); ++s) {
            const auto step = Step(s);
            if (step == Step::BacklightReplay) {
                restore.commit();
                backlight.reapply();
            }
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].step == step) restore.set(i);
            }
        }
    }
    // The plug-in named in the restored path; its result is not looked at.
    if (loadPlugin) loadPlugin(store.ticketPreview.pluginPath);
}

} // namespace

void restoreOptions(OptionStore& store, const SettingsImage& image, BacklightState& backlight,
    const std::function<void(const QString&)>& loadPlugin)
{
    restore(store, image, backlight, loadPlugin, true);
}

void restoreOptionValues(OptionStore& store, const SettingsImage& image, BacklightState& backlight,
    const std::function<void(const QString&)>& loadPlugin)
{
    restore(store, image, backlight, loadPlugin, false);
}
