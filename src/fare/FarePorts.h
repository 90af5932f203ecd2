#pragma once
// The narrow interfaces through which route setting, stepping and showRow act on the rest of
// the program. The windows (or test fakes) implement them; the fare logic never sees a widget.

#include <QByteArray>
#include <QString>
#include <QVariant>

// The display panel as the fare logic drives it: DisplayBoardWindow.fareDigit(1..12) and
// DisplayBoardWindow.stopNameSign.
class IFareBoard {
public:
    virtual ~IFareBoard() = default;
    // value of fare window slot (1..12). A number is an int (16-bit range) or a double, a text a
    // QString; an invalid QVariant is the unset value.
    virtual void setFareValue(int slot, const QVariant& value) = 0;
    virtual void resetFareWindow(int slot, bool allOn) = 0;
    virtual qint16 prefixMode() const = 0;
    virtual void setPrefixMode(qint16 mode) = 0;
    // Returns at once; a long name goes on scrolling from the sign's own timer.
    virtual void setStopName(const QString& name) = 0;
};

// The console's controls that the fare logic reads or switches.
class IConsolePort {
public:
    virtual ~IConsolePort() = default;
    // Enable Command2(0), Command2(1) and Check1 after a successful route setting.
    virtual void enableSteppingControls() = 0;
    // ConsoleWindow.Check2 ("深夜料金") is checked.
    virtual bool lateNight() const = 0;
    // Selected index of the console's company list ConsoleWindow.Combo1, -1 for none.
    virtual qint16 companyIndex() const = 0;
};

// The ticket preview box ConsoleWindow.picSeirikenPrev and the plug-in drawing into it.
class ITicketPort {
public:
    virtual ~ITicketPort() = default;
    virtual void clearPreview() = 0;
    // Draws the plug-in's ticket into the preview's image; the texts are CP932 byte strings.
    virtual void drawTicket(const QString& pluginPath, const QByteArray& stopName, const QByteArray& date,
        const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition, qint16 companyIndex)
        = 0;
    // Make the drawing visible.
    virtual void refreshPreview() = 0;
};
