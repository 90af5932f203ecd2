/*
 * Keeps what the operator has entered for a route and section in two independent forms: two keypad
 * displays and eight digit lists. Key presses and list selections change that state and play a
 * sound, and routeText and sectionText turn either form into the text handed to route setting.
 * Nothing carries over between the two forms; the source argument alone decides which is read.
 */
#include "fare/RouteEntry.h"

#include "settings/OptionStore.h"
#include "sound/SoundPorts.h"

namespace {
constexpr SoundChannel kChannel = SoundChannel::Operation;
}

RouteEntry::RouteEntry(const OptionStore& options, ISoundPlayer& sound)
    : m_options(options)
    , m_sound(sound)
{
}

void RouteEntry::playKeySound()
{
    m_sound.play(m_options.sounds.keys, kChannel, Playback::Asynchronous);
}

void RouteEntry::playListSound(bool routeList)
{
    m_sound.play(
        routeList ? m_options.sounds.keys : m_options.sounds.routeSetting, kChannel, Playback::Asynchronous);
}

void RouteEntry::pressKey(int index)
{
    pressKey(index, m_route, m_section);
}

// The target chosen by a 系統 or 区間 key stays in force for the digits that follow. A digit pressed
// on a full display still sounds but is dropped: with route "12345", key 6 leaves "12345".
void RouteEntry::pressKey(int index, QString& routeText, QString& sectionText)
{
    if (index < 0 || index > kKeySection) return;
    playKeySound();
    if (index == kKeyRoute) {
        m_keyTarget = -1;
        routeText.clear();
    } else if (index == kKeySection) {
        m_keyTarget = 0;
        sectionText.clear();
    } else {
        QString& target = m_keyTarget == -1 ? routeText : sectionText;
        const int limit = m_keyTarget == -1 ? kRouteDigits : kSectionDigits;
        if (target.size() < limit) target.append(QChar(u'0' + index));
    }
    // Displays held by the caller are copied back so that routeText(Keypad) sees them; the
    // one-argument overload passes the members themselves, and then there is nothing to copy.
    if (&routeText != &m_route) m_route = routeText;
    if (&sectionText != &m_section) m_section = sectionText;
}

void RouteEntry::selectRouteList(int list, int item)
{
    if (list < 0 || list >= kRouteDigits) return;
    // An item outside 0..9 clears the list.
    m_routeLists[std::size_t(list)] = item >= 0 && item <= 9 ? qint16(item) : qint16(-1);
    if (item >= 0 && item <= 9) playListSound(true);
}

void RouteEntry::selectSectionList(int list, int item)
{
    if (list < 0 || list >= kSectionDigits) return;
    m_sectionLists[std::size_t(list)] = item >= 0 && item <= 9 ? qint16(item) : qint16(-1);
    if (item >= 0 && item <= 9) playListSound(false);
}

qint16 RouteEntry::routeList(int list) const
{
    return list >= 0 && list < kRouteDigits ? m_routeLists[std::size_t(list)] : qint16(-1);
}

qint16 RouteEntry::sectionList(int list) const
{
    return list >= 0 && list < kSectionDigits ? m_sectionLists[std::size_t(list)] : qint16(-1);
}

namespace {
template <std::size_t N> QString joined(const std::array<qint16, N>& lists)
{
    QString s;
    for (qint16 item : lists) {
        // Gaps close up: selections -1, 1, -1, 2, -1 give "12".
        if (item >= 0) s.append(QChar(u'0' + item));
    }
    return s;
}
} // namespace

QString RouteEntry::routeText(int source) const
{
    return source == Keypad ? m_route : joined(m_routeLists);
}

QString RouteEntry::sectionText(int source) const
{
    return source == Keypad ? m_section : joined(m_sectionLists);
}
