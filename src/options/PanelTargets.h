#pragma once
// What applying options and the settings file push into (and read from) the display window and
// the console's backlight switch. The display window and the console implement these.

#include "SettingsRecords.h"

#include <QtGlobal>

class Q_DegitEm;
class ChimeiCtl_KX;

// The display window Form1 as the options see it.
class IPanelTargets {
public:
    virtual ~IPanelTargets() = default;
    virtual Q_DegitEm* Degit(int i) = 0;     // fare windows 1..12
    virtual Q_DegitEm* TimeDegit(int j) = 0; // clock digits 0..1
    virtual ChimeiCtl_KX* ChimeiCtl() = 0;
    // lblSeiriNum(1..12): visibility and text colour (0x00BBGGRR).
    virtual void setLabelsVisible(bool visible) = 0;
    virtual void setLabelColour(qint32 colour) = 0;
    virtual void SeirikenNumSet(qint16 scheme, qint16 zeroPad) = 0;
    virtual void GetFormInfo(FormInfo& info) = 0;
    virtual void SetFormInfo(const FormInfo& info) = 0;
};

// The console's backlight buttons frmCtl.Option4(0..2) ("OFF", "ON1", "ON2").
class IBacklightSwitch {
public:
    virtual ~IBacklightSwitch() = default;
    virtual bool isBacklightSelected(int index) const = 0;
    // The console's backlight selection: picture and label colour of state index (0..2).
    virtual void Option4_Click(qint16 index) = 0;
};
