/*
 * Copies the option settings between the live store and plain records whose arrays are indexed by
 * control number. GetOptionInfo reads the store without checking anything, while SetOptionInfo
 * writes it through a scoped Restore helper that tests list and check box values and throws on a
 * bad one. The two must agree on every array index, because the records carry no names. A restore
 * writes straight into the store, so a failure leaves the earlier settings new and the later ones
 * old. The backlight is selected again in the middle of it, and the plug-in callback runs last,
 * after changed() has gone out.
 */
#include "OptionExchange.h"

#include "OptionStore.h"
#include "BoardTargets.h"

namespace {

// Sets the store field by field and emits the store's changed() once when it goes out of
// scope, also when a value stopped the restore.
class Restore {
public:
    explicit Restore(OptionStore& store)
        : m_store(store)
    {
    }
    // Runs during stack unwinding too. A destructor is noexcept by default, so an exception
    // leaving a directly connected slot would end the program.
    ~Restore() { emit m_store.changed(); }
    // A copy would emit changed() a second time from its own destructor.
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

    // Texts and colours are taken as they come; only check() and index() can stop a restore.
    void text(QString& field, const QString& value) { field = value; }
    void colour(qint32& field, qint32 value) { field = value; }

    // A check box takes 0 (unchecked), 1 (checked) and 2 (greyed).
    void check(qint16& field, qint16 value, const char* name)
    {
        // Tested before the assignment, so a refused value such as 3 leaves the field with its old
        // content.
        if (value < 0 || value > 2) fail(name, value);
        field = value;
    }

    // A list takes -1 (no selection) up to its last item.
    void index(qint16& field, qint16 value, int items, const char* name)
    {
        // With 12 items, -1 to 11 pass and 12 throws.
        if (value < -1 || value >= items) fail(name, value);
        field = value;
    }

    // Selecting an option button clears the others of its group; clearing it clears only it.
    void option(std::initializer_list<qint16*> group, qint16& button, qint16 value)
    {
        // Any nonzero value counts as selected, not just kSelected.
        if (value != 0) {
            for (qint16* member : group)
                *member = OptionStore::kNotSelected;
            // Has to follow the loop: the button is itself a member of the group and has just been
            // cleared there.
            button = OptionStore::kSelected;
        } else {
            // The other members keep their state, so a group whose records are all 0 ends with
            // nothing selected.
            button = OptionStore::kNotSelected;
        }
    }

    // The ticket date group as its three buttons.
    void dateOption(OptionStore::TicketDateMode& mode, OptionStore::TicketDateMode button, qint16 value)
    {
        // Clearing acts only on the button that is current. With records 1, 0, 0 the first call
        // selects SystemDateAtEachPrint and the two zeros after it change nothing; without the
        // test they would wipe that choice.
        if (value != 0)
            mode = button;
        else if (mode == button)
            mode = OptionStore::TicketDateMode::NoneSelected;
    }

private:
    [[noreturn]] void fail(const char* name, qint16 value)
    {
        // The chained arg() calls rely on the control name holding no % marker. A Combo2 value of
        // 12 ends the message with "Combo2 = 12".
        throw SettingsError(settingserror::kInvalidPropertyValue,
            QStringLiteral("プロパティの値が無効です。（%1 = %2）")
                .arg(QString::fromLatin1(name))
                .arg(value));
    }
    OptionStore& m_store;
};

} // namespace

namespace {

// Spreads the single mode over three button values, the reverse of dateOption; NoneSelected gives
// three cleared buttons.
qint16 dateButton(OptionStore::TicketDateMode mode, OptionStore::TicketDateMode button)
{
    return mode == button ? OptionStore::kSelected : OptionStore::kNotSelected;
}

} // namespace

// Every field of the records is overwritten, so a reused object keeps nothing from an earlier
// call.
void GetOptionInfo(const OptionStore& s, OptionRecords& r)
{
    r.dataFolder.Text2 = {s.folders.fares, s.folders.announcements};

    const auto& numbers = s.ticketNumbers;
    r.panel.Check1 = numbers.shown;
    r.panel.Command5 = numbers.colours;
    r.panel.Combo2 = numbers.scheme;
    r.panel.Check2 = numbers.zeroPadded;
    const auto& pictures = s.boardPictures;
    const auto& byState = pictures.byState;
    // The order inside the pairs varies: 2 and 3 are user file then built-in for state 1, 4 and 5
    // built-in then user file for state 2, 6 and 7 user file then built-in for state 0.
    // SetOptionInfo picks its indexes to match.
    r.panel.Option3 = {pictures.builtInForAll, pictures.perState, byState[1].userFile, byState[1].builtIn,
        byState[2].builtIn, byState[2].userFile, byState[0].userFile, byState[0].builtIn};
    r.panel.txtSelectPanel = pictures.files;

    const auto& colours = s.digitColours;
    r.digitParts.Command8 = {colours.back, colours.unlit, colours.lit};
    const auto& info = s.infoDigits;
    // Entry 4 is the counting option here but the data column in Combo4, so the two arrays run
    // parallel only for 0 to 3.
    r.digitParts.Check3 = {info.stopOrder.shown, info.ticketNumber.shown, info.route.shown, info.column.shown,
        info.countFromZero};
    r.digitParts.Combo4
        = {info.stopOrder.slot, info.ticketNumber.slot, info.route.slot, info.column.slot, info.dataColumn};

    const auto& sign = s.stopName;
    r.chimei.Command9 = {sign.backColour, sign.nameColour, sign.prefixColour};
    r.chimei.Combo3 = sign.font;
    r.chimei.Check4 = sign.bold;
    r.chimei.Combo6 = sign.prefixMode;
    r.chimei.Combo5 = sign.prefixFont;
    r.chimei.Check5 = sign.prefixBold;

    const auto& sounds = s.sounds;
    const auto& stepping = sounds.stepping;
    const auto& pre = sounds.preAnnouncement;
    // The empty string holds place 2, which keeps the pre-announcement sounds at 3 to 6 and the
    // stepping sounds at 7 to 10.
    r.sound.txtSelectSound
        = {sounds.routeSetting, sounds.keys, QString(), pre.fixed, pre.byFlag[0], pre.byFlag[1],
            pre.byFlag[2], stepping.fixed, stepping.byColumn[0], stepping.byColumn[1], stepping.byColumn[2]};
    // Stepping comes first here, the opposite of the order in txtSelectSound.
    r.sound.Option2 = {stepping.useFixed, stepping.useByColumn, pre.useFixed, pre.useByFlag};
    r.sound.Option6 = {stepping.synchronous, stepping.asynchronous};
    r.sound.Option7 = {pre.synchronous, pre.asynchronous};
    r.sound.Combo1 = stepping.column;

    const auto& ticket = s.ticketPreview;
    using Mode = OptionStore::TicketDateMode;
    r.ticketPreview.chkUseSeiriPrev = ticket.enabled;
    r.ticketPreview.txtSeiriPlgDir = ticket.pluginPath;
    r.ticketPreview.Option4 = {dateButton(ticket.dateMode, Mode::SystemDateAtEachPrint),
        dateButton(ticket.dateMode, Mode::SystemDateAtRouteSetting),
        dateButton(ticket.dateMode, Mode::FixedDate)};
    r.ticketPreview.Label10 = ticket.fixedDate;
}

void reapplyBacklight(IBacklightSwitch& backlight)
{
    // Level 2 is never asked about; it is assumed when neither 0 nor 1 is selected.
    const qint16 state = backlight.isBacklightSelected(0) ? 0 : backlight.isBacklightSelected(1) ? 1 : 2;
    backlight.selectBacklight(state);
}

void SetOptionInfo(OptionStore& s, const OptionRecords& r, IBacklightSwitch& backlight,
    const std::function<void(const QString&)>& setPlgin)
{
    {
        // The inner block ends this object's life before the plug-in callback, so changed() is
        // emitted first. While the backlight is selected again, the store already holds the panel
        // settings but has not signalled.
        Restore set(s);

        // 1. Data folders and the panel page.
        set.text(s.folders.fares, r.dataFolder.Text2[0]);
        set.text(s.folders.announcements, r.dataFolder.Text2[1]);
        const PanelInfo& p = r.panel;
        auto& numbers = s.ticketNumbers;
        set.check(numbers.shown, p.Check1, "Check1");
        for (int i = 0; i < 3; ++i)
            set.colour(numbers.colours[i], p.Command5[i]);
        set.index(numbers.scheme, p.Combo2, optionlists::kCombo2, "Combo2");
        set.check(numbers.zeroPadded, p.Check2, "Check2");
        auto& pictures = s.boardPictures;
        auto& off = pictures.byState[0];
        auto& on1 = pictures.byState[1];
        auto& on2 = pictures.byState[2];
        // If both records of a pair are nonzero, the later call wins, here perState.
        set.option({&pictures.builtInForAll, &pictures.perState}, pictures.builtInForAll, p.Option3[0]);
        set.option({&pictures.builtInForAll, &pictures.perState}, pictures.perState, p.Option3[1]);
        set.option({&off.builtIn, &off.userFile}, off.builtIn, p.Option3[7]);
        set.option({&off.builtIn, &off.userFile}, off.userFile, p.Option3[6]);
        set.option({&on1.builtIn, &on1.userFile}, on1.builtIn, p.Option3[3]);
        set.option({&on1.builtIn, &on1.userFile}, on1.userFile, p.Option3[2]);
        set.option({&on2.builtIn, &on2.userFile}, on2.builtIn, p.Option3[4]);
        set.option({&on2.builtIn, &on2.userFile}, on2.userFile, p.Option3[5]);
        for (int i = 0; i < 3; ++i)
            set.text(pictures.files[i], p.txtSelectPanel[i]);

        // 2. The backlight with the panel settings just restored.
        reapplyBacklight(backlight);

        // 3. Digit parts and information digits.
        const DigitPartsInfo& d = r.digitParts;
        set.colour(s.digitColours.back, d.Command8[0]);
        set.colour(s.digitColours.unlit, d.Command8[1]);
        set.colour(s.digitColours.lit, d.Command8[2]);
        auto& info = s.infoDigits;
        set.check(info.stopOrder.shown, d.Check3[0], "Check3(0)");
        set.index(info.stopOrder.slot, d.Combo4[0], optionlists::kCombo4Slot, "Combo4(0)");
        // Restored ahead of entries 1 to 3. A bad Check3(1) therefore stops with this setting
        // already new and the route and column digits still old.
        set.check(info.countFromZero, d.Check3[4], "Check3(4)");
        set.check(info.ticketNumber.shown, d.Check3[1], "Check3(1)");
        set.index(info.ticketNumber.slot, d.Combo4[1], optionlists::kCombo4Slot, "Combo4(1)");
        set.check(info.route.shown, d.Check3[2], "Check3(2)");
        set.index(info.route.slot, d.Combo4[2], optionlists::kCombo4Slot, "Combo4(2)");
        set.check(info.column.shown, d.Check3[3], "Check3(3)");
        // Bounded by the 150 data columns, not the 12 slots: 149 passes here, while 12 already
        // fails for a slot.
        set.index(info.dataColumn, d.Combo4[4], optionlists::kCombo4Column, "Combo4(4)");
        set.index(info.column.slot, d.Combo4[3], optionlists::kCombo4Slot, "Combo4(3)");

        // 5. Stop name (4, the preview digit, follows the store in the dialog).
        const StopNameInfo& c = r.chimei;
        auto& sign = s.stopName;
        set.colour(sign.backColour, c.Command9[0]);
        set.colour(sign.nameColour, c.Command9[1]);
        set.index(sign.font, c.Combo3, optionlists::kCombo3, "Combo3");
        set.check(sign.bold, c.Check4, "Check4");
        set.index(sign.prefixMode, c.Combo6, optionlists::kCombo6, "Combo6");
        // Comes after the Combo6 check, so a bad prefix mode leaves the old prefix colour beside
        // the new back and name colours.
        set.colour(sign.prefixColour, c.Command9[2]);
        set.index(sign.prefixFont, c.Combo5, optionlists::kCombo5, "Combo5");
        set.check(sign.prefixBold, c.Check5, "Check5");

        // 6. Sounds.
        const SoundInfo& so = r.sound;
        auto& sounds = s.sounds;
        auto& stepping = sounds.stepping;
        auto& pre = sounds.preAnnouncement;
        set.text(sounds.routeSetting, so.txtSelectSound[0]);
        set.text(sounds.keys, so.txtSelectSound[1]);
        set.option({&stepping.synchronous, &stepping.asynchronous}, stepping.synchronous, so.Option6[0]);
        set.option({&stepping.synchronous, &stepping.asynchronous}, stepping.asynchronous, so.Option6[1]);
        set.option({&stepping.useFixed, &stepping.useByColumn}, stepping.useFixed, so.Option2[0]);
        set.option({&stepping.useFixed, &stepping.useByColumn}, stepping.useByColumn, so.Option2[1]);
        set.text(stepping.fixed, so.txtSelectSound[7]);
        // A bad column stops here with stepping.fixed already replaced, but the sounds by column
        // and all pre-announcement settings untouched.
        set.index(stepping.column, so.Combo1, optionlists::kCombo1, "Combo1");
        for (int k = 0; k < 3; ++k)
            set.text(stepping.byColumn[k], so.txtSelectSound[8 + k]);
        set.option({&pre.synchronous, &pre.asynchronous}, pre.synchronous, so.Option7[0]);
        set.option({&pre.synchronous, &pre.asynchronous}, pre.asynchronous, so.Option7[1]);
        set.option({&pre.useFixed, &pre.useByFlag}, pre.useFixed, so.Option2[2]);
        set.option({&pre.useFixed, &pre.useByFlag}, pre.useByFlag, so.Option2[3]);
        set.text(pre.fixed, so.txtSelectSound[3]);
        for (int k = 0; k < 3; ++k)
            set.text(pre.byFlag[k], so.txtSelectSound[4 + k]);

        // 7. Ticket preview.
        const TicketPreviewInfo& t = r.ticketPreview;
        auto& ticket = s.ticketPreview;
        using Mode = OptionStore::TicketDateMode;
        // The last value that can be refused; once it passes, the remaining ticket settings are
        // all stored.
        set.check(ticket.enabled, t.chkUseSeiriPrev, "chkUseSeiriPrev");
        set.text(ticket.pluginPath, t.txtSeiriPlgDir);
        // If several date buttons are nonzero, the last of the three calls decides: 1, 0, 1 ends
        // as FixedDate.
        set.dateOption(ticket.dateMode, Mode::SystemDateAtEachPrint, t.Option4[0]);
        set.dateOption(ticket.dateMode, Mode::SystemDateAtRouteSetting, t.Option4[1]);
        set.dateOption(ticket.dateMode, Mode::FixedDate, t.Option4[2]);
        set.text(ticket.fixedDate, t.Label10);
    }

    // 8. The plug-in named in the restored path; its result is not looked at.
    if (setPlgin) setPlgin(s.ticketPreview.pluginPath);
}
