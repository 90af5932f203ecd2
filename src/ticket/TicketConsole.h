#pragma once
// What the ticket-preview page of the options dialog needs of the console.

class QComboBox;

class ITicketConsole {
public:
    virtual ~ITicketConsole() = default;
    // The console's company list ConsoleWindow.Combo1.
    virtual QComboBox* companyList() = 0;
    // Size the preview box ConsoleWindow.picSeirikenPrev, in pixels.
    virtual void setPreviewSize(int width, int height) = 0;
};
