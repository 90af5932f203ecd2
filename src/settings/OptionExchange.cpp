#include "OptionExchange.h"

#include "BacklightState.h"
#include "OptionStore.h"

namespace {

// Sets the store field by field and emits the store's changed() once when it goes out of
// scope, also when a value stopped the restore.
class Restore {
public:
    explicit Restore(OptionStore& store)
        : m_store(store)
    {
    }
    ~Restore() { emit m_store.changed(); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

    void text(QString& field, const QString& value) { field = value; }
    void colour(qint32& field, qint32 value) { field = value; }

    // A check box takes 0 (unchecked), 1 (checked) and 2 (greyed).
    void check(qint16& field, qint16 value, const char* name)
    {
        if (value < 0 || value > 2) fail(name, value);
        field = value;
    }

    // A list takes -1 (no selection) up to its last item.
    void index(qint16& field, qint16 value, int items, const char* name)
    {
        if (value < -1 || value >= items) fail(name, value);
        field = value;
    }

    // Selecting an option button clears the others of its group; clearing it clears only it.
    template <std::size_t N>
    void option(std::array<qint16, N>& group, std::initializer_list<int> members, int i, qint16 value)
    {
        if (value != 0) {
            for (int m : members)
                group[m] = OptionStore::kNotSelected;
            group[i] = OptionStore::kSelected;
        } else {
            group[i] = OptionStore::kNotSelected;
        }
    }

private:
    [[noreturn]] void fail(const char* name, qint16 value)
    {
        throw SettingsError(settingserror::kInvalidPropertyValue,
            QStringLiteral("プロパティの値が無効です。（%1 = %2）")
                .arg(QString::fromLatin1(name))
                .arg(value));
    }
    OptionStore& m_store;
};

} // namespace

void GetOptionInfo(const OptionStore& s, OptionRecords& r)
{
    r.dataFolder.Text2 = s.Text2;

    r.panel.Check1 = s.Check1;
    r.panel.Command5 = s.Command5;
    r.panel.Combo2 = s.Combo2;
    r.panel.Check2 = s.Check2;
    r.panel.Option3 = s.Option3;
    r.panel.txtSelectPanel = s.txtSelectPanel;

    r.digitParts.Command8 = s.Command8;
    r.digitParts.Check3 = s.Check3;
    r.digitParts.Combo4 = s.Combo4;

    r.chimei.Command9 = s.Command9;
    r.chimei.Combo3 = s.Combo3;
    r.chimei.Check4 = s.Check4;
    r.chimei.Combo6 = s.Combo6;
    r.chimei.Combo5 = s.Combo5;
    r.chimei.Check5 = s.Check5;

    r.sound.txtSelectSound = s.txtSelectSound;
    r.sound.txtSelectSound[2].clear();
    r.sound.Option2 = s.Option2;
    r.sound.Option6 = s.Option6;
    r.sound.Option7 = s.Option7;
    r.sound.Combo1 = s.Combo1;

    r.ticketPreview.chkUseSeiriPrev = s.chkUseSeiriPrev;
    r.ticketPreview.txtSeiriPlgDir = s.txtSeiriPlgDir;
    r.ticketPreview.Option4 = s.Option4;
    r.ticketPreview.Label10 = s.Label10;
}

void SetOptionInfo(OptionStore& s, const OptionRecords& r, BacklightState& backlight,
    const std::function<void(const QString&)>& setPlgin)
{
    {
        Restore set(s);

        // 1. Data folders and the panel page.
        set.text(s.Text2[0], r.dataFolder.Text2[0]);
        set.text(s.Text2[1], r.dataFolder.Text2[1]);
        const PanelInfo& p = r.panel;
        set.check(s.Check1, p.Check1, "Check1");
        for (int i = 0; i < 3; ++i)
            set.colour(s.Command5[i], p.Command5[i]);
        set.index(s.Combo2, p.Combo2, optionlists::kCombo2, "Combo2");
        set.check(s.Check2, p.Check2, "Check2");
        // Groups {0,1} {7,6} {3,2} {4,5}.
        set.option(s.Option3, {0, 1}, 0, p.Option3[0]);
        set.option(s.Option3, {0, 1}, 1, p.Option3[1]);
        set.option(s.Option3, {7, 6}, 7, p.Option3[7]);
        set.option(s.Option3, {7, 6}, 6, p.Option3[6]);
        set.option(s.Option3, {3, 2}, 3, p.Option3[3]);
        set.option(s.Option3, {3, 2}, 2, p.Option3[2]);
        set.option(s.Option3, {4, 5}, 4, p.Option3[4]);
        set.option(s.Option3, {4, 5}, 5, p.Option3[5]);
        for (int i = 0; i < 3; ++i)
            set.text(s.txtSelectPanel[i], p.txtSelectPanel[i]);

        // 2. The backlight with the panel settings just restored.
        backlight.reapply();

        // 3. Digit parts and information digits.
        const DigitPartsInfo& d = r.digitParts;
        for (int i = 0; i < 3; ++i)
            set.colour(s.Command8[i], d.Command8[i]);
        set.check(s.Check3[0], d.Check3[0], "Check3(0)");
        set.index(s.Combo4[0], d.Combo4[0], optionlists::kCombo4Slot, "Combo4(0)");
        set.check(s.Check3[4], d.Check3[4], "Check3(4)");
        set.check(s.Check3[1], d.Check3[1], "Check3(1)");
        set.index(s.Combo4[1], d.Combo4[1], optionlists::kCombo4Slot, "Combo4(1)");
        set.check(s.Check3[2], d.Check3[2], "Check3(2)");
        set.index(s.Combo4[2], d.Combo4[2], optionlists::kCombo4Slot, "Combo4(2)");
        set.check(s.Check3[3], d.Check3[3], "Check3(3)");
        set.index(s.Combo4[4], d.Combo4[4], optionlists::kCombo4Column, "Combo4(4)");
        set.index(s.Combo4[3], d.Combo4[3], optionlists::kCombo4Slot, "Combo4(3)");

        // 5. Stop name (4, the preview digit, follows the store in the dialog).
        const StopNameInfo& c = r.chimei;
        set.colour(s.Command9[0], c.Command9[0]);
        set.colour(s.Command9[1], c.Command9[1]);
        set.index(s.Combo3, c.Combo3, optionlists::kCombo3, "Combo3");
        set.check(s.Check4, c.Check4, "Check4");
        set.index(s.Combo6, c.Combo6, optionlists::kCombo6, "Combo6");
        set.colour(s.Command9[2], c.Command9[2]);
        set.index(s.Combo5, c.Combo5, optionlists::kCombo5, "Combo5");
        set.check(s.Check5, c.Check5, "Check5");

        // 6. Sounds.
        const SoundInfo& so = r.sound;
        set.text(s.txtSelectSound[0], so.txtSelectSound[0]);
        set.text(s.txtSelectSound[1], so.txtSelectSound[1]);
        set.option(s.Option6, {0, 1}, 0, so.Option6[0]);
        set.option(s.Option6, {0, 1}, 1, so.Option6[1]);
        set.option(s.Option2, {0, 1}, 0, so.Option2[0]);
        set.option(s.Option2, {0, 1}, 1, so.Option2[1]);
        set.text(s.txtSelectSound[7], so.txtSelectSound[7]);
        set.index(s.Combo1, so.Combo1, optionlists::kCombo1, "Combo1");
        for (int i : {8, 9, 10})
            set.text(s.txtSelectSound[i], so.txtSelectSound[i]);
        set.option(s.Option7, {0, 1}, 0, so.Option7[0]);
        set.option(s.Option7, {0, 1}, 1, so.Option7[1]);
        set.option(s.Option2, {2, 3}, 2, so.Option2[2]);
        set.option(s.Option2, {2, 3}, 3, so.Option2[3]);
        for (int i : {3, 4, 5, 6})
            set.text(s.txtSelectSound[i], so.txtSelectSound[i]);

        // 7. Ticket preview.
        const TicketPreviewInfo& t = r.ticketPreview;
        set.check(s.chkUseSeiriPrev, t.chkUseSeiriPrev, "chkUseSeiriPrev");
        set.text(s.txtSeiriPlgDir, t.txtSeiriPlgDir);
        for (int i = 0; i < 3; ++i)
            set.option(s.Option4, {0, 1, 2}, i, t.Option4[i]);
        set.text(s.Label10, t.Label10);
    }

    // 8. The plug-in named in the restored path; its result is not looked at.
    if (setPlgin) setPlgin(s.txtSeiriPlgDir);
}
