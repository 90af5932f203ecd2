#pragma once
// Every box and picker a part of the program shows, as one interface: messages (OK only),
// yes/no questions, the question about unsaved changes, the number and text prompts, and the colour, file
// (to open and to save), folder and date pickers with the folder opener. The system's widgets implement it
// (SystemDialogs); a scripted run has its own that shows nothing and sends the messages to standard error;
// tests record what they were asked.

#include "platform/DatePicker.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class QWidget;

class IDialogs {
public:
    // The icon of a message box.
    enum class Icon { None, Information, Warning, Critical };
    // The answers to askSave.
    enum class SaveAnswer { Save, Discard, Cancel };
    // The application's default title.
    static constexpr auto kDefaultTitle = u"ミモザ";

    virtual ~IDialogs() = default;

    // A modal box with text and an OK button over owner (nullptr: the implementation's own
    // owner, if it has one).
    virtual void message(QWidget* owner, Icon icon, const QString& title, const QString& text) = 0;
    // A modal Yes/No question; true for Yes. yesByDefault chooses the default button.
    virtual bool ask(QWidget* owner, const QString& title, const QString& question, bool yesByDefault) = 0;
    // A modal question about unsaved changes: a warning icon, Save, Discard and Cancel buttons,
    // Save by default.
    virtual SaveAnswer askSave(QWidget* owner, const QString& title, const QString& question) = 0;
    // A modal prompt for a whole number from min to max, starting at value, its arrows moving
    // by step; nullopt when cancelled.
    virtual std::optional<int> askNumber(
        QWidget* owner, const QString& title, const QString& label, int value, int min, int max, int step)
        = 0;
    // A modal prompt for one line of text, starting at text; nullopt when cancelled.
    virtual std::optional<QString> askText(
        QWidget* owner, const QString& title, const QString& label, const QString& text)
        = 0;

    // As chooseColour: non-zero = accepted and colour holds the choice.
    virtual qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours) = 0;
    // As chooseFile: the chosen path, empty when cancelled.
    virtual QString chooseFile(
        QWidget* owner, const QString& filter, const QString& initialName, const QString& title)
        = 0;
    // A file to save to, of the types in filter (the Windows form, as chooseFile), opened at
    // start (a file's name there is the name offered): the chosen path, empty when cancelled.
    virtual QString chooseSaveFile(
        QWidget* owner, const QString& filter, const QString& start, const QString& title)
        = 0;
    // As chooseFolder: the chosen folder, empty when cancelled.
    virtual QString chooseFolder(QWidget* owner, const QString& title, const QString& start) = 0;
    // As pickDate: non-zero = chosen and date filled in, 0 = cancelled and date unchanged.
    virtual qint32 chooseDate(QWidget* owner, DateRecord& date) = 0;
    // Shows folder in the system's file browser; failures are silent.
    virtual void openFolder(const QString& folder) = 0;

    // A message with no icon under the application's default title.
    void message(QWidget* owner, const QString& text)
    {
        message(owner, Icon::None, QString::fromUtf16(kDefaultTitle), text);
    }
};
