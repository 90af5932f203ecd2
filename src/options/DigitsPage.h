#pragma once
// The options page of the seven-segment digits: their three colours, with a preview digit that
// shows them at once, and the information digits, numbers shown in a fare window instead of
// its fare. Its rules: each information digit's window list (and the stop order's count from
// zero, and the data column's column list) is enabled while that digit is shown.

#include <QGroupBox>
#include <array>

class OptionStore;
class OptionPickers;
class PreviewDigit;
class SchemaBinder;
class QCheckBox;
class QComboBox;
class QPushButton;

class DigitsPage : public QGroupBox {
    Q_OBJECT
public:
    // The information digits by index.
    static constexpr int kStopOrder = 0;
    static constexpr int kTicketNumber = 1;
    static constexpr int kRoute = 2;
    static constexpr int kDataColumn = 3;
    // The digit colours by index.
    static constexpr int kBackColour = 0;
    static constexpr int kUnlitColour = 1;
    static constexpr int kLitColour = 2;

    DigitsPage(OptionStore& store, OptionPickers& pickers, QWidget* parent = nullptr);

    // Shows the store's values, the preview digit's colours too, and re-runs the enabling rules;
    // runs on every OptionStore::changed.
    void syncFromStore();

    QPushButton* digitColourButton(int colour) const { return m_digitColourButtons[colour]; }
    PreviewDigit* previewDigit() const { return m_previewDigit; }
    QCheckBox* shownCheck(int digit) const { return m_shownChecks[digit]; }
    // The fare window (1..12) that shows the digit.
    QComboBox* slotList(int digit) const { return m_slotLists[digit]; }
    QCheckBox* countFromZeroCheck() const { return m_countFromZero; }
    // The fare-data column (1..150) that the data-column digit shows.
    QComboBox* dataColumnList() const { return m_dataColumn; }

private:
    // The digit colours with the preview digit; the information digits.
    QGroupBox* buildColourFrame();
    QGroupBox* buildInfoDigitsFrame();
    void showPreviewColours();
    void applyEnablingRules();

    OptionStore& m_store;
    SchemaBinder* m_binder;

    std::array<QPushButton*, 3> m_digitColourButtons {};
    PreviewDigit* m_previewDigit = nullptr;
    std::array<QCheckBox*, 4> m_shownChecks {};
    std::array<QComboBox*, 4> m_slotLists {};
    QCheckBox* m_countFromZero = nullptr;
    QComboBox* m_dataColumn = nullptr;
};
