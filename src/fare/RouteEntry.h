#pragma once
// The console's route and section entry: the keypad with its two displays and the eight digit
// lists, and the sounds they play. Plain state, no widgets; the console shows what it holds.

#include <QString>
#include <QtGlobal>
#include <array>

class OptionStore;
class ISoundPlayer;

class RouteEntry {
public:
    static constexpr int kRouteDigits = 5; // List2(0..4), Label2(0) holds at most 5 characters
    static constexpr int kSectionDigits = 3; // List3(0..2), Label2(2) holds at most 3 characters
    static constexpr int kKeyRoute = 10; // CommandButton1(10) "系統"
    static constexpr int kKeySection = 11; // CommandButton1(11) "区間"

    enum Source { Lists = 0, Keypad = 1 }; // the index of the reset button Command1(i)

    RouteEntry(const OptionStore& options, ISoundPlayer& sound);

    // Where keypad digits go: -1 the route display, 0 the section display (0 at start).
    qint16 keyTarget() const { return m_keyTarget; }

    // Label2(0) and Label2(2).
    const QString& routeDisplay() const { return m_route; }
    const QString& sectionDisplay() const { return m_section; }

    // A keypad key CommandButton1(index), 0..11: plays the key sound (sounds.keys) on the Operation channel,
    // then "系統" targets and clears the route display, "区間" targets and clears the section display, a
    // digit is appended to the target display unless it is full. Other indexes do nothing.
    void pressKey(int index);

    // The same on displays the caller holds (the console's labels), edited in place.
    void pressKey(int index, QString& routeText, QString& sectionText);

    // Selecting item (0..9, or -1 for none) in route list List2(list) or section list
    // List3(list). A selection plays sounds.keys (route lists) or sounds.routeSetting
    // (section lists) on the Operation channel; clearing plays nothing.
    void selectRouteList(int list, int item);
    void selectSectionList(int list, int item);
    qint16 routeList(int list) const; // -1 none
    qint16 sectionList(int list) const; // -1 none
    // Only the sound of a list selection, for a console that keeps the lists itself.
    void playListSound(bool routeList);

    // The entry collected for route setting: source 0 joins the selected items of the lists
    // (a list without a selection adds nothing), source 1 takes the keypad displays.
    QString routeText(int source) const;
    QString sectionText(int source) const;

private:
    void playKeySound();

    const OptionStore& m_options;
    ISoundPlayer& m_sound;
    qint16 m_keyTarget = 0;
    QString m_route;
    QString m_section;
    std::array<qint16, kRouteDigits> m_routeLists {-1, -1, -1, -1, -1};
    std::array<qint16, kSectionDigits> m_sectionLists {-1, -1, -1};
};
