#include "digits/DigitFonts.h"

#include <QFont>
#include <QString>

void registerDigitFonts()
{
    static bool done = false;
    if (done) return;
    done = true;
    // DSEG7 Classic has the bevelled segments of an LED fare board and a real bold face (the
    // controls draw in bold). "Q_DegitB" gets the squarer Modern cut.
    QFont::insertSubstitution(QStringLiteral("Q_DegitA"), QStringLiteral("DSEG7 Classic"));
    QFont::insertSubstitution(QStringLiteral("Q_DegitB"), QStringLiteral("DSEG7 Modern"));
    QFont::insertSubstitution(QStringLiteral("Q_DegitC"), QStringLiteral("DSEG7 Classic"));
}
