#pragma once
// The pickers and the error box of the options pages over IDialogs: their titles and file
// types, the store's custom colours, modal on the dialog's window (or the page that asks). A picker writes
// into a setting only what was chosen, so cancelling changes nothing.

#include "platform/DatePicker.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class IDialogs;
class OptionStore;
class QLineEdit;
class QPushButton;
class QWidget;

class OptionPickers {
public:
    // owner (not owned): the window the pickers are modal on.
    OptionPickers(OptionStore& store, QWidget* owner);
    ~OptionPickers();

    // Pickers and folder opener (not owned); nullptr = the system's.
    void setPickers(IDialogs* pickers);

    // The chosen folder, or an empty text when cancelled. The pickers open at current (see
    // pickerStart), else at the fare-data folder.
    QString chooseFolder(const QString& current = QString());
    // The colour picker started from colour with the store's custom colours; true and colour
    // changed when accepted, false and nothing changed when not.
    bool chooseColour(qint32& colour);
    // A file of the types in filter (the Windows form); empty when cancelled.
    QString chooseFile(
        QWidget* owner, const QString& filter, const QString& title, const QString& current = QString());
    // The date picker over owner: non-zero = chosen and date filled in, 0 = cancelled.
    qint32 chooseDate(QWidget* owner, DateRecord& date);
    // A critical box with OK over owner.
    void showError(QWidget* owner, const QString& title, const QString& text);
    // Shows folder in the system's file browser; failures are silent.
    void openFolder(const QString& folder);

    // Each picks into a setting and shows the result in its control.
    void pickColour(qint32& colour, QPushButton* button);
    void pickFolder(QString& folder, QLineEdit* edit);
    void pickSoundFile(QString& file, QLineEdit* edit);
    void pickBoardPicture(QString& file, QLineEdit* edit);

    // A file-type list in the Windows form: description, NUL, pattern, NUL for each type and one
    // more NUL at the end.
    static QString windowsFilter(const QStringList& descriptionsAndPatterns);

private:
    void pickFile(QString& file, QLineEdit* edit, const QString& filter, const QString& title);

    OptionStore& m_store;
    QWidget* m_owner;
    std::unique_ptr<IDialogs> m_systemPickers;
    IDialogs* m_pickers;
};
