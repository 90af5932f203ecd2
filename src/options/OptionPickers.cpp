/*
 * Puts the dialogs behind one replaceable IDialogs pointer and adds the titles, file types and
 * starting folders the options pages need. The pick functions ask first, then write the setting,
 * then show it in the control; a cancelled dialog stops them before the write. They do not emit
 * OptionStore::changed themselves.
 */
#include "options/OptionPickers.h"

#include "options/PageControls.h"
#include "platform/FileNames.h"
#include "platform/SystemDialogs.h"
#include "settings/OptionStore.h"

#include <QLineEdit>
#include <QPushButton>

// The system pickers are declared before m_pickers in the class, so they exist when the pointer to
// them is taken. That order must stay.
OptionPickers::OptionPickers(OptionStore& store, QWidget* owner)
    : m_store(store)
    , m_owner(owner)
    , m_systemPickers(std::make_unique<SystemDialogs>())
    , m_pickers(m_systemPickers.get())
{
}

// Defined here because the header only forward-declares IDialogs, and the unique_ptr needs the
// complete type to delete it.
OptionPickers::~OptionPickers() = default;

void OptionPickers::setPickers(IDialogs* pickers)
{
    m_pickers = pickers ? pickers : m_systemPickers.get();
}

QString OptionPickers::chooseFolder(const QString& current)
{
    return m_pickers->chooseFolder(
        m_owner, QStringLiteral("フォルダーを選択してください"), pickerStart(current, m_store.folders.fares));
}

bool OptionPickers::chooseColour(qint32& colour)
{
    qint32 chosen = colour;
    if (m_pickers->chooseColour(m_owner, chosen, m_store.customColours) == 0) return false;
    colour = chosen;
    return true;
}

QString OptionPickers::chooseFile(
    QWidget* owner, const QString& filter, const QString& title, const QString& current)
{
    // The filter, start and title go to IDialogs in another order than this function takes them;
    // all are strings, so a swap would still compile.
    return m_pickers->chooseFile(owner, filter, pickerStart(current, m_store.folders.fares), title);
}

qint32 OptionPickers::chooseDate(QWidget* owner, DateRecord& date)
{
    return m_pickers->chooseDate(owner, date);
}

void OptionPickers::showError(QWidget* owner, const QString& title, const QString& text)
{
    m_pickers->message(owner, IDialogs::Icon::Critical, title, text);
}

void OptionPickers::openFolder(const QString& folder)
{
    m_pickers->openFolder(folder);
}

void OptionPickers::pickColour(qint32& colour, QPushButton* button)
{
    if (chooseColour(colour)) optionpage::showColour(button, colour);
}

void OptionPickers::pickFolder(QString& folder, QLineEdit* edit)
{
    const QString path = chooseFolder(folder);
    if (path.isEmpty()) return;
    folder = path;
    optionpage::showText(edit, path);
}

void OptionPickers::pickSoundFile(QString& file, QLineEdit* edit)
{
    pickFile(file, edit,
        windowsFilter({QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav"),
            QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}),
        QStringLiteral("サウンドの選択"));
}

void OptionPickers::pickBoardPicture(QString& file, QLineEdit* edit)
{
    pickFile(file, edit,
        windowsFilter(
            {QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp"), QStringLiteral("GIF画像(*.gif)"),
                QStringLiteral("*.gif"), QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}),
        QStringLiteral("パネル画像の選択"));
}

void OptionPickers::pickFile(QString& file, QLineEdit* edit, const QString& filter, const QString& title)
{
    const QString path = chooseFile(m_owner, filter, title, file);
    if (path.isEmpty()) return;
    file = path;
    optionpage::showText(edit, path);
}

QString OptionPickers::windowsFilter(const QStringList& descriptionsAndPatterns)
{
    // The join puts a NUL only between entries, so the first one added ends the last pattern and
    // the second ends the list. Two types A and B give A, NUL, *.wav, NUL, B, NUL, *.mid, NUL,
    // NUL. Entries must come in pairs.
    return descriptionsAndPatterns.join(QChar(0)) + QChar(0) + QChar(0);
}
