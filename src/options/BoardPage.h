#pragma once
// The options page of the board: the row of ticket-number labels (shown or not, their colour
// by backlight state, how they are numbered) and the board's pictures (the built-in ones, or a
// picture file per backlight state). Its rules: the label settings are enabled while the labels
// are shown; the per-state picture frames are shown and enabled while the built-in pictures are
// not chosen for all states.

#include <QGroupBox>
#include <array>

class OptionStore;
class OptionPickers;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class SchemaBinder;

class BoardPage : public QGroupBox {
    Q_OBJECT
public:
    BoardPage(OptionStore& store, OptionPickers& pickers, QWidget* parent = nullptr);

    // Shows the store's values and re-runs the enabling rules; runs on every OptionStore::changed.
    void syncFromStore();

    // Controls; state is the backlight state 0 OFF, 1 ON1, 2 ON2.
    QCheckBox* labelsShownCheck() const { return m_labelsShown; }
    QGroupBox* labelSettingsFrame() const { return m_labelSettings; }
    QPushButton* labelColourButton(int state) const { return m_labelColourButtons[state]; }
    QComboBox* numberingSchemeList() const { return m_numberingScheme; }
    QCheckBox* zeroPaddedCheck() const { return m_zeroPadded; }
    QRadioButton* builtInForAllButton() const { return m_builtInForAll; }
    QRadioButton* perStateButton() const { return m_perState; }
    QGroupBox* pictureFrame(int state) const { return m_pictureFrames[state]; }
    QRadioButton* builtInPictureButton(int state) const { return m_builtInPictureButtons[state]; }
    QRadioButton* userPictureButton(int state) const { return m_userPictureButtons[state]; }
    QLineEdit* pictureFileEdit(int state) const { return m_pictureFileEdits[state]; }
    QPushButton* pictureFileButton(int state) const { return m_pictureFileButtons[state]; }

private:
    // The ticket-number labels' settings; the board's pictures.
    void buildLabelSettings(QVBoxLayout* page);
    QGroupBox* buildPictureFrame();
    void applyEnablingRules();

    OptionStore& m_store;
    SchemaBinder* m_binder;

    QCheckBox* m_labelsShown = nullptr;
    QGroupBox* m_labelSettings = nullptr;
    std::array<QPushButton*, 3> m_labelColourButtons {};
    QComboBox* m_numberingScheme = nullptr;
    QCheckBox* m_zeroPadded = nullptr;
    QRadioButton* m_builtInForAll = nullptr;
    QRadioButton* m_perState = nullptr;
    std::array<QGroupBox*, 3> m_pictureFrames {};
    std::array<QRadioButton*, 3> m_builtInPictureButtons {};
    std::array<QRadioButton*, 3> m_userPictureButtons {};
    std::array<QLineEdit*, 3> m_pictureFileEdits {};
    std::array<QPushButton*, 3> m_pictureFileButtons {};
};
