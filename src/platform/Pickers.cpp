#include "platform/Pickers.h"
#include "platform/Colour.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QRegularExpression>

QStringList windowsFilterToNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QChar(0));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (const QString t = p.trimmed(); !t.isEmpty()) patterns.append(t);
        }
        if (patterns.isEmpty()) continue;
        const QString joined = patterns.join(QLatin1Char(' '));
        // "Waveサウンド(*.wav)" already names its pattern in brackets at its end.
        static const QRegularExpression trailing(QStringLiteral("\\(([^()]*)\\)\\s*$"));
        const QRegularExpressionMatch m = trailing.match(description);
        const bool named = m.hasMatch()
            && m.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts)
                == patterns;
        if (named)
            out.append(description.trimmed());
        else if (description.trimmed().isEmpty())
            out.append(QStringLiteral("(%1)").arg(joined));
        else
            out.append(QStringLiteral("%1 (%2)").arg(description.trimmed(), joined));
    }
    return out;
}

qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours)
{
    // Qt's picker has 16 custom colours; the table's 17th is kept as it is.
    const int n = qMin(QColorDialog::customCount(), 17);
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, colorFromBgr(customColours[i]));
    QColorDialog dialog(colorFromBgr(colour), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog, false);
    if (dialog.exec() != QDialog::Accepted) return 0;
    colour = bgrFromColor(dialog.selectedColor());
    for (int i = 0; i < n; ++i)
        customColours[i] = bgrFromColor(QColorDialog::customColor(i));
    return 1;
}

QString chooseFile(QWidget* owner, const QString& filter, const QString& initialName, const QString& title)
{
    const QStringList filters = windowsFilterToNameFilters(filter);
    // File types match names whatever their case, as the program's files have always been
    // named ("x.4ri" is a plug-in as much as "X.4RI"). Qt's own dialog matches them so on every
    // platform; a native one may not (GTK's patterns are case-sensitive).
    return QFileDialog::getOpenFileName(owner, title, initialName, filters.join(QStringLiteral(";;")),
        nullptr, QFileDialog::DontUseNativeDialog);
}

QString chooseSaveFile(QWidget* owner, const QString& filter, const QString& start, const QString& title)
{
    return QFileDialog::getSaveFileName(
        owner, title, start, windowsFilterToNameFilters(filter).join(QStringLiteral(";;")));
}

QString chooseFolder(QWidget* owner, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(owner, title, start);
}
