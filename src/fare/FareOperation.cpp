/*
 * Turns the entered route and section into a committed route, then paints one row at a time on the
 * fare board, the stop-name sign and the ticket preview. Route setting and stepping both end in
 * showRow, which reads the shared table and writes through the ports. The route state keeps a
 * zero-based row index while the table and showRow count from 1, hence the added ones. Stepping is
 * bounded by the row count that route setting commits. Events are processed during the lamp test
 * and inside showRow, so other handlers may run in the middle of either.
 */
#include "fare/FareOperation.h"

#include "fare/FarePorts.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Wait.h"
#include "settings/OptionStore.h"
#include "sound/PlaybackOption.h"
#include "sound/SoundPorts.h"

#include <QDir>
#include <algorithm>
#include <exception>
#include <limits>

namespace {
const QString kSelectingText = QStringLiteral("系統選別中");
} // namespace

FareOperation::FareOperation(
    FareTable& table, RouteState& route, const OptionStore& options, const Ports& ports)
    : m_table(table)
    , m_route(route)
    , m_options(options)
    , m_panel(ports.panel)
    , m_console(ports.console)
    , m_ticket(ports.ticket)
    , m_sound(ports.sound)
    , m_announcements(ports.announcements)
    , m_dialogs(ports.dialogs)
    , m_wait(ports.wait)
    , m_clock(ports.clock)
{
}

// --- rules -------------------------------------------------------------------------------

QString FareOperation::withSeparator(const QString& folder)
{
    // An empty folder stays empty, since an appended separator would turn a relative file name
    // into a path from the root.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
    return folder + QDir::separator();
}

qint32 FareOperation::enteredNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    qint64 v = 0;
    // The first character that is not an ASCII digit ends the number: "12a" gives 12, "-5" gives
    // 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is;
        // "99999999999" gives 2147483647.
        if (v > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    }
    return qint32(v);
}

qint16 FareOperation::sectionNumber(const QString& sectionText)
{
    const qint32 v = enteredNumber(sectionText);
    if (v < 1) return 1;
    // The cap also makes the narrowing to 16 bits below lossless.
    if (v > kMaxSection) return kMaxSection;
    return qint16(v);
}

QString FareOperation::routeName(const QString& routeText)
{
    // Going through the number drops blanks and leading zeros: "007" becomes "7".
    return QString::number(enteredNumber(routeText));
}

qint16 FareOperation::lateNightFare(qint16 fare)
{
    // -1 has to be caught before the doubling, which would make it -2.
    if (fare == -1) return fare;
    // Doubled as int, so 20000 becomes 40000 and is then clamped to 32767 instead of wrapping.
    const int v = int(fare) * 2;
    return qint16(std::clamp(v, -32768, 32767));
}

QString FareOperation::ticketDate(const QDateTime& now)
{
    // In Qt's format strings capital MM is the month; lower-case mm would be minutes.
    return now.date().toString(QStringLiteral("MM-dd-yyyy"));
}

QString FareOperation::ticketTime(const QDateTime& now)
{
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

// --- route setting -----------------------------------------------------------------------

bool FareOperation::routeSetting(const QString& routeText, const QString& sectionText)
{
    const QString fareFolder = withSeparator(m_options.folders.fares);
    const QString announcementFolder = withSeparator(m_options.folders.announcements);
    m_sound.play(m_options.sounds.routeSetting, SoundChannel::Operation, Playback::Asynchronous);

    const qint16 section = sectionNumber(sectionText);
    const QString name = routeName(routeText);

    m_announcements.loadAnnouncements(announcementFolder, name);

    // The table is changed only by a Loaded result, so the route state may be committed only after
    // this check; the two must describe the same file.
    const FareFileResult result = readFareFile(fareFolder, name, section, m_table);
    if (!result.loaded()) {
        m_dialogs.message(nullptr, fareFileMessage(result));
        return false;
    }

    // The text is kept as entered, not normalised: for "007" the file is that of route 7, the
    // route window is given "007" and the ticket gets the number 7.
    m_route.routeNumber = routeText;
    m_route.section = section;
    m_route.rowCount = result.count;
    // Zero-based: section 5 gives index 4, and afterCommit shows row 5.
    m_route.rowIndex = qint16(section - 1);

    // What follows may fail in the parts it drives; the route stays set and the operator sees
    // the description.
    try {
        afterCommit();
    } catch (const std::exception& e) {
        m_dialogs.message(nullptr, QString::fromLocal8Bit(e.what()));
    }
    return true;
}

void FareOperation::afterCommit()
{
    // The mode is saved, set to 0 and put back, so that the selecting text appears without the
    // prefix that belongs to stop names.
    m_savedPrefixMode = m_panel.prefixMode();
    m_panel.setPrefixMode(0);
    m_panel.setStopName(kSelectingText);
    m_panel.setPrefixMode(m_savedPrefixMode);

    for (int i = 1; i <= kSlots; ++i)
        m_panel.resetFareWindow(i, true);

    // Lets pending events run before the pause, so that the lit windows can be painted.
    m_wait.processEvents();
    m_wait.sleep(kLampTestMs);

    // showRow writes fares only from the section's slot on, so the slots before it keep this 0
    // unless an information number is put there.
    for (int i = 1; i <= kSlots; ++i)
        m_panel.setFareValue(i, 0);

    m_console.enableSteppingControls();

    using DateMode = OptionStore::TicketDateMode;
    // Fixed once per route setting; dateText returns this stored text in the
    // SystemDateAtRouteSetting mode, even after midnight.
    const DateMode dateMode = m_options.ticketPreview.dateMode;
    if (dateMode == DateMode::SystemDateAtEachPrint || dateMode == DateMode::SystemDateAtRouteSetting)
        m_routeSettingDate = ticketDate(m_clock.now());
    else
        m_routeSettingDate = m_options.ticketPreview.fixedDate;

    m_panel.setPrefixMode(m_savedPrefixMode);

    showRow(qint16(m_route.rowIndex + 1));
}

// --- stepping ----------------------------------------------------------------------------

bool FareOperation::step(StepDirection direction)
{
    if (direction == StepDirection::Back) {
        if (m_route.rowIndex <= 0) return false;
        --m_route.rowIndex;
    } else {
        // With 10 rows the last index is 9, and 9 + 1 >= 10 refuses the step before anything is
        // changed.
        if (m_route.rowIndex + 1 >= m_route.rowCount) return false;
        ++m_route.rowIndex;
    }
    const int r = m_route.rowIndex + 1;
    playChime(r);
    showRow(qint16(r));
    return true;
}

void FareOperation::playChime(int row)
{
    QString file;
    const auto& stepping = m_options.sounds.stepping;
    if (stepping.choice == OptionValues::SoundChoice::Fixed) {
        file = stepping.fixed;
    } else {
        // The option counts columns from 0: column 4 reads fare position 5, and a value of 2 there
        // plays byColumn[1].
        const int c = stepping.column + 1;
        if (c < 1 || c > FareRow::kFares) return;
        const qint16 v = m_table.row(row).fare(c);
        // Values other than 1 to 3 have no sound, so the step is silent but the row is still
        // shown.
        if (v < 1 || v > 3) return;
        file = stepping.byColumn[std::size_t(v - 1)];
    }
    m_sound.play(file, SoundChannel::Stepping, playbackOf(stepping.playback));
}

// --- showRow ------------------------------------------------------------------------------

QString FareOperation::dateText(const QDateTime& now) const
{
    using DateMode = OptionStore::TicketDateMode;
    const DateMode dateMode = m_options.ticketPreview.dateMode;
    if (dateMode == DateMode::SystemDateAtEachPrint) return ticketDate(now);
    if (dateMode == DateMode::SystemDateAtRouteSetting) return m_routeSettingDate;
    return m_options.ticketPreview.fixedDate;
}

void FareOperation::showRow(qint16 n)
{
    if (!FareTable::validRow(n)) return;
    // A copy: the sign may run events (and with them a new route setting) while it shows the
    // name, so nothing here points into the table across those calls.
    const FareRow row = m_table.row(n);

    // 1. fares windows from the section's slot on.
    const bool lateNight = m_console.lateNight();
    // For section 5 the slots 5 to 12 are rewritten; for a section above 12 the loop writes none.
    for (int i = std::max<int>(m_route.section, 1); i <= kSlots; ++i) {
        const qint16 v = row.fare(i);
        m_panel.setFareValue(i, int(lateNight ? lateNightFare(v) : v));
    }

    // 2. Information numbers, later ones winning a shared slot.
    const auto& info = m_options.infoDigits;
    auto put = [this](const OptionStore::InfoDigit& digit, const QVariant& v) {
        // Slots are stored from 0, so a stored -1 becomes 0 and is skipped.
        const int slot = digit.slot + 1;
        if (slot >= 1 && slot <= kSlots) m_panel.setFareValue(slot, v);
    };
    // When counting from zero, the first row shows 0.
    if (OptionValues::isChecked(info.stopOrder.shown))
        put(info.stopOrder, int(OptionValues::isChecked(info.countFromZero) ? n - 1 : n));
    if (OptionValues::isChecked(info.ticketNumber.shown)) put(info.ticketNumber, int(row.ticketNumber));
    if (OptionValues::isChecked(info.route.shown)) put(info.route, m_route.routeNumber);
    if (OptionValues::isChecked(info.column.shown)) {
        const int c = info.dataColumn + 1;
        if (c >= 1 && c <= FareRow::kFares) put(info.column, int(row.fare(c)));
    }

    // 3-4. Ticket preview.
    const QDateTime now = m_clock.now();
    const QString date = dateText(now);
    // Cleared even when the preview is switched off, so that no ticket of an earlier row stays
    // visible.
    m_ticket.clearPreview();
    if (OptionValues::isChecked(m_options.ticketPreview.enabled)) {
        m_ticket.drawTicket(m_options.ticketPreview.pluginPath, cp932::encodeLossy(row.stopName),
            cp932::encodeLossy(date), cp932::encodeLossy(ticketTime(now)), enteredNumber(m_route.routeNumber),
            row.ticketNumber, n, m_console.companyIndex());
    }
    m_ticket.refreshPreview();

    // 5.
    m_wait.processEvents();

    // 6. Stop name; the first row never shows "次は".
    const auto m = static_cast<qint16>(m_options.stopName.prefixMode);
    if (n == 1) {
        m_savedPrefixMode = m;
        m_panel.setPrefixMode(0);
        m_panel.setStopName(row.stopName);
        m_panel.setPrefixMode(m);
    } else {
        m_panel.setPrefixMode(m);
        m_panel.setStopName(row.stopName);
    }
}
