#pragma once
// What the selected ticket plug-in needs of the console, and the console following it.

class QComboBox;
class TicketPluginSelection;

class ITicketConsole {
public:
    virtual ~ITicketConsole() = default;
    // The console's company list (object name Combo1), which the plug-in's names fill.
    virtual QComboBox* companyList() = 0;
    // Sizes the console's preview box (object name picSeirikenPrev), in pixels.
    virtual void setPreviewSize(int width, int height) = 0;
};

namespace ticket {

// Connects console to selection for as long as both live: each plug-in loaded sizes the
// preview box and adds its company names after those listed; the names listed go when the
// operator chooses a file.
void followSelection(TicketPluginSelection& selection, ITicketConsole& console);

} // namespace ticket
