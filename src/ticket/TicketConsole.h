#pragma once
// What the ticket-preview page of the options dialog needs of the console.

class QComboBox;

class ITicketConsole {
public:
    virtual ~ITicketConsole() = default;
    // The console's company list (object name Combo1), which the plug-in's names fill.
    virtual QComboBox* companyList() = 0;
    // Sizes the console's preview box (object name picSeirikenPrev), in pixels.
    virtual void setPreviewSize(int width, int height) = 0;
};
