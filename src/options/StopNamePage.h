#pragma once
// The options page of the stop-name sign: its colours, font and bold, and whether and how the
// "次は" ("next is") prefix stands before the name, in which colour and font.

#include <QGroupBox>

class OptionStore;
class OptionPickers;
class SchemaBinder;
class QCheckBox;
class QComboBox;
class QPushButton;

class StopNamePage : public QGroupBox {
    Q_OBJECT
public:
    StopNamePage(OptionStore& store, OptionPickers& pickers, QWidget* parent = nullptr);

    // Shows the store's values; runs on every OptionStore::changed.
    void syncFromStore();

    QPushButton* backColourButton() const { return m_backColour; }
    QPushButton* nameColourButton() const { return m_nameColour; }
    QComboBox* fontList() const { return m_font; }
    QCheckBox* boldCheck() const { return m_bold; }
    QComboBox* prefixModeList() const { return m_prefixMode; }
    QPushButton* prefixColourButton() const { return m_prefixColour; }
    QComboBox* prefixFontList() const { return m_prefixFont; }
    QCheckBox* prefixBoldCheck() const { return m_prefixBold; }

private:
    OptionStore& m_store;
    SchemaBinder* m_binder;

    QPushButton* m_backColour = nullptr;
    QPushButton* m_nameColour = nullptr;
    QComboBox* m_font = nullptr;
    QCheckBox* m_bold = nullptr;
    QComboBox* m_prefixMode = nullptr;
    QPushButton* m_prefixColour = nullptr;
    QComboBox* m_prefixFont = nullptr;
    QCheckBox* m_prefixBold = nullptr;
};
