/*
 * Shows the program's questions, messages and pickers as modal Qt dialogs and turns their results
 * into the answer types of IDialogs. Calls that take an owner pass it through ownerOr(), so a null
 * owner falls back to the default window. Pickers and the file browser are handed on to free
 * functions.
 */
#include "platform/SystemDialogs.h"

#include "platform/FolderBrowser.h"
#include "platform/Pickers.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(IDialogs::Icon icon)
{
    switch (icon) {
    case IDialogs::Icon::Information:
        return QMessageBox::Information;
    case IDialogs::Icon::Warning:
        return QMessageBox::Warning;
    case IDialogs::Icon::Critical:
        return QMessageBox::Critical;
    case IDialogs::Icon::None:
        // None leaves the switch and shares the final return with any value outside the enum. With
        // no default label, compilers can warn when a new icon is not handled.
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void SystemDialogs::message(QWidget* owner, Icon icon, const QString& title, const QString& text)
{
    QString shown = text;
    // Works on a copy, as text is const. "a\r\nb" becomes "a\nb"; a CR without an LF stays.
    if (m_lineEnds == LineEnds::CrLfAsLf) shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(boxIcon(icon), title, shown, QMessageBox::Ok, ownerOr(owner));
    box.exec();
}

bool SystemDialogs::ask(QWidget* owner, const QString& title, const QString& question, bool yesByDefault)
{
    // Only Yes gives true; dismissing the box with Escape counts as No, whichever button is the
    // default.
    return QMessageBox::question(ownerOr(owner), title, question, QMessageBox::Yes | QMessageBox::No,
               yesByDefault ? QMessageBox::Yes : QMessageBox::No)
        == QMessageBox::Yes;
}

IDialogs::SaveAnswer SystemDialogs::askSave(QWidget* owner, const QString& title, const QString& question)
{
    QMessageBox box(QMessageBox::Warning, title, question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, ownerOr(owner));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // Anything but the two explicit choices is Cancel, including closing the box, so a dismissed
    // question neither saves nor discards.
    default:
        return SaveAnswer::Cancel;
    }
}

std::optional<int> SystemDialogs::askNumber(
    QWidget* owner, const QString& title, const QString& label, int value, int min, int max, int step)
{
    bool ok = false;
    const int number = QInputDialog::getInt(ownerOr(owner), title, label, value, min, max, step, &ok);
    // ok alone tells a cancel from an answer, since every number from min to max is a valid entry.
    if (!ok) return std::nullopt;
    return number;
}

std::optional<QString> SystemDialogs::askText(
    QWidget* owner, const QString& title, const QString& label, const QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(ownerOr(owner), title, label, QLineEdit::Normal, text, &ok);
    // An empty text confirmed with OK comes back as an empty string, distinct from the nullopt of
    // a cancel.
    if (!ok) return std::nullopt;
    return answer;
}

qint32 SystemDialogs::chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours)
{
    // The leading :: is needed here and in the three pickers below: without it the name would find
    // this member, which would call itself without end.
    return ::chooseColour(ownerOr(owner), colour, customColours);
}

QString SystemDialogs::chooseFile(
    QWidget* owner, const QString& filter, const QString& initialName, const QString& title)
{
    return ::chooseFile(ownerOr(owner), filter, initialName, title);
}

QString SystemDialogs::chooseSaveFile(
    QWidget* owner, const QString& filter, const QString& start, const QString& title)
{
    return ::chooseSaveFile(ownerOr(owner), filter, start, title);
}

QString SystemDialogs::chooseFolder(QWidget* owner, const QString& title, const QString& start)
{
    return ::chooseFolder(ownerOr(owner), title, start);
}

qint32 SystemDialogs::chooseDate(QWidget* owner, DateRecord& date)
{
    // No :: is needed, as the free function's name differs from the member's.
    return pickDate(ownerOr(owner), date);
}

void SystemDialogs::openFolder(const QString& folder)
{
    showFolderInFileBrowser(folder);
}
