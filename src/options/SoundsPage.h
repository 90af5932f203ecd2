#pragma once
// The options page of the sound files: the route-setting and keys sounds, and on two sub-pages
// the sound when the board steps to another stop and the sound before an announcement, each
// either one fixed sound or one of three chosen by a value (a fare-data column's value, the
// announcement's flag), played to its end first or while the board goes on.

#include <QGroupBox>
#include <array>
#include <vector>

class OptionStore;
class OptionPickers;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class SchemaBinder;

class SoundsPage : public QGroupBox {
    Q_OBJECT
public:
    // A sound file's text box and its picker button.
    struct SoundFileControls {
        QLineEdit* path = nullptr;
        QPushButton* pickButton = nullptr;
    };
    // One sub-page: how the sound is played and which sound it is.
    struct SoundChoiceControls {
        QGroupBox* frame = nullptr;
        QRadioButton* synchronous = nullptr; // the board waits for the sound's end
        QRadioButton* asynchronous = nullptr;
        QRadioButton* useFixed = nullptr;
        QRadioButton* useByValue = nullptr;
        SoundFileControls fixed;
        std::array<SoundFileControls, 3> byValue; // for the values 1, 2, 3
    };

    SoundsPage(OptionStore& store, OptionPickers& pickers, QWidget* parent = nullptr);

    // Shows the store's values; runs on every OptionStore::changed.
    void syncFromStore();

    const SoundFileControls& routeSettingSound() const { return m_routeSetting; }
    const SoundFileControls& keysSound() const { return m_keys; }
    // The stepping sound's value is the stop's value in the fare-data column of steppingColumnList.
    const SoundChoiceControls& steppingSounds() const { return m_stepping; }
    QComboBox* steppingColumnList() const { return m_steppingColumn; }
    // The pre-announcement sound's value is the announcement's flag.
    const SoundChoiceControls& preAnnouncementSounds() const { return m_preAnnouncement; }
    // The buttons that bring a sub-page to the front.
    QPushButton* steppingPageButton() const { return m_steppingPageButton; }
    QPushButton* preAnnouncementPageButton() const { return m_preAnnouncementPageButton; }

private:
    struct SoundChoiceCaptions;
    // The buttons that bring a sub-page to the front, in a row.
    QHBoxLayout* buildSubPageSwitches();
    // The stepping rule's data column, standing in the gap of its caption.
    QWidget* buildColumnRow();
    // Builds one sub-page around its sound files, made before; valueHeader (may be nullptr)
    // stands between the rule by value and its three sounds.
    void buildSoundChoice(
        SoundChoiceControls& controls, const SoundChoiceCaptions& captions, QWidget* valueHeader);
    // The sound files' text boxes and picker buttons, named; built into the page afterwards.
    void makeSoundFiles();
    // The sound files in the order of their object names' index; nullptr at index 2, which has none.
    std::vector<SoundFileControls*> soundFiles();

    OptionStore& m_store;
    SchemaBinder* m_binder;

    SoundFileControls m_routeSetting;
    SoundFileControls m_keys;
    SoundChoiceControls m_stepping;
    SoundChoiceControls m_preAnnouncement;
    QComboBox* m_steppingColumn = nullptr;
    QPushButton* m_steppingPageButton = nullptr;
    QPushButton* m_preAnnouncementPageButton = nullptr;
    QStackedWidget* m_choicePages = nullptr;
};
