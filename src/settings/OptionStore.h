#pragma once
// The option store: the live option values (OptionValues) that the options dialog edits and
// every part of the program reads at the moment of use; nothing copies it.

#include "settings/OptionValues.h"

#include <QObject>

class OptionStore : public QObject, public OptionValues {
    Q_OBJECT
public:
    OptionValues& values() { return *this; }
    const OptionValues& values() const { return *this; }

signals:
    // Emitted by whoever changes values from code in bulk (the settings reader), so an open
    // editor can show them and re-run its enabling rules.
    void changed();
};
