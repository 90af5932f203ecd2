/*
 * Builds the options page for the ticket number display and the panel pictures, and keeps it in
 * step with the option store. The constructor makes the controls in two parts, then lets the
 * binder tie them to the store and to the picture picker. From then on an edit in the page
 * re-applies the enabling rules, and a change of the store shows its values again and applies the
 * same rules. Those rules read the store and not the controls, so both paths end in the same
 * state.
 */
#include "options/BoardPage.h"

#include "options/OptionPickers.h"
#include "options/PageControls.h"
#include "options/SchemaBinder.h"
#include "platform/Colour.h"
#include "settings/OptionStore.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

using namespace optionpage;

BoardPage::BoardPage(OptionStore& store, OptionPickers& pickers, QWidget* parent)
    : QGroupBox(QStringLiteral("パネルと整理券番号表示"), parent)
    , m_store(store)
    , m_binder(new SchemaBinder(store, &pickers, this))
{
    named(this, indexed("Frame1", 1), title(),
        QStringLiteral("整理券番号の表示と本体パネルの画像を決めるページ"));
    auto* v = column(this);

    buildLabelSettings(v);
    v->addWidget(buildPictureFrame());

    auto* note = label(
        QStringLiteral(
            "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。"
            "大きいパネルの場合、はみ出た部分（右・下）が切り取られます。"
            "逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意ください。"),
        true);
    QPalette yellow = note->palette();
    // The value is in blue, green, red order: blue 00, green FF and red FF make yellow.
    yellow.setColor(QPalette::Window, colorFromBgr(0x0000FFFF));
    note->setPalette(yellow);
    // A label does not paint its Window colour by itself; without this the yellow would not show.
    note->setAutoFillBackground(true);
    note->setContentsMargins(3, 2, 3, 2);
    v->addWidget(note);
    v->addStretch(1);

    // Binding comes after both build calls, because the loop below hands over buttons and edits
    // that are null until buildPictureFrame has run.
    m_binder->bindControls();
    for (int k = 0; k < 3; ++k)
        m_binder->pickWith(m_pictureFileButtons[k], m_pictureFileEdits[k], &OptionPickers::pickBoardPicture);
    // An edit can switch the label settings or the picture frames on or off, so the rules run
    // after each one. They read the store, which must hold the new value by the time edited is
    // emitted.
    connect(m_binder, &SchemaBinder::edited, this, &BoardPage::applyEnablingRules);
    connect(&m_store, &OptionStore::changed, this, &BoardPage::syncFromStore);
}

void BoardPage::buildLabelSettings(QVBoxLayout* page)
{
    m_labelsShown = named(new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用")),
        QStringLiteral("Check1"), QStringLiteral("整理券番号自動表示機能を使用"),
        QStringLiteral("運賃の上に整理券番号をこのプログラムが表示するかどうか"));
    // The check box goes on the page and not into the group it governs: disabling a group box
    // disables its children, and the box could then not be ticked again.
    page->addWidget(m_labelsShown);

    m_labelSettings = named(new QGroupBox, QStringLiteral("Frame3"), QStringLiteral("整理券番号の表示"),
        QStringLiteral("整理券番号の文字色と番号の付け方"));
    auto* settings = column(m_labelSettings);
    settings->setContentsMargins(6, 4, 6, 4);
    auto* colours = row();
    colours->addWidget(label(QStringLiteral("整理券番号のバックライトカラー(文字色)")));
    colours->addStretch(1);
    // The captions end in a colon for the eye; stateNames has the same states without it, for the
    // spoken names. Both arrays are indexed by state: 0 OFF, 1 ON1, 2 ON2.
    static const char16_t* const states[3] = {u"OFF：", u"ON1：", u"ON2："};
    static const char16_t* const stateNames[3] = {u"OFF", u"ON1", u"ON2"};
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromUtf16(states[i]);
        m_labelColourButtons[i] = colourButton(indexed("Command5", i),
            QStringLiteral("バックライト %1 の整理券番号の色").arg(QString::fromUtf16(stateNames[i])));
        auto* l = label(caption);
        l->setBuddy(m_labelColourButtons[i]);
        colours->addSpacing(6);
        colours->addWidget(l);
        colours->addWidget(m_labelColourButtons[i]);
    }
    settings->addLayout(colours);
    auto* scheme = row();
    auto* schemeLabel = label(QStringLiteral("整理券番号表示設定"));
    // The list is created without entries; none are added while the page is being built.
    m_numberingScheme = dropDownList(QStringLiteral("Combo2"), {}, 160, QStringLiteral("整理券番号表示設定"),
        QStringLiteral("運賃の窓に付ける整理券番号の並べ方"));
    schemeLabel->setBuddy(m_numberingScheme);
    m_zeroPadded = named(new QCheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す")),
        QStringLiteral("Check2"), QStringLiteral("数字が1桁の番号は頭に0を付け足す"),
        QStringLiteral("1 桁の整理券番号を 01 のように 2 桁で表示するかどうか"));
    scheme->addWidget(schemeLabel);
    scheme->addWidget(m_numberingScheme);
    scheme->addStretch(1);
    scheme->addWidget(m_zeroPadded);
    settings->addLayout(scheme);
    settings->addWidget(
        label(QStringLiteral(
                  "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"),
            true));
    page->addWidget(m_labelSettings);
}

// Makes the eight radio buttons in the order of their object names first, then sorts them into
// arrays indexed by backlight state, and last lays out one frame per state from those arrays.
QGroupBox* BoardPage::buildPictureFrame()
{
    auto* body = frame(QStringLiteral("本体パネル"), QStringLiteral("運賃表示器の本体に使うパネルの画像"));
    auto* b = column(body);
    // The picture buttons in the order of their object names' index: the pair for all states,
    // then ON1 user and built-in, ON2 built-in and user, OFF user and built-in.
    static const char16_t* const captions[8] = {u"内蔵しているパネルを自動で割り当てる", u"個別に設定する",
        u"ユーザーパネル", u"内蔵", u"内蔵", u"ユーザーパネル", u"ユーザーパネル", u"内蔵"};
    // A pair's buttons are named with their frame's caption too: each frame has the same two.
    static const char16_t* const pairStates[8] = {u"", u"", u"ON1の画像", u"ON1の画像", u"ON2の画像",
        u"ON2の画像", u"バックライトOFF時の画像", u"バックライトOFF時の画像"};
    std::array<QRadioButton*, 8> byIndex {};
    for (int i = 0; i < 8; ++i) {
        const QString caption = QString::fromUtf16(captions[i]);
        const QString state = QString::fromUtf16(pairStates[i]);
        // The caption decides the description, so rewording the built-in caption in the array
        // above means changing it here as well.
        const bool builtIn = caption == QStringLiteral("内蔵");
        const QString description = i == 0
            ? QStringLiteral("バックライトのどの状態にも内蔵のパネルを使います")
            : i == 1 ? QStringLiteral("バックライトの状態ごとに内蔵かユーザーパネルかを選びます")
            : builtIn ? QStringLiteral("このプログラムに入っているパネルの画像を使います")
                      : QStringLiteral("下の欄のファイルの画像を使います");
        // Button 2 is named "ON1の画像 ユーザーパネル", which sets it apart from the other user panel
        // buttons. Buttons 0 and 1 belong to no single state and are named by their caption alone.
        byIndex[i] = named(new QRadioButton(caption), indexed("Option3", i),
            state.isEmpty() ? caption : state + QLatin1Char(' ') + caption, description);
    }
    m_builtInForAll = byIndex[0];
    m_perState = byIndex[1];
    // From here on the index is the state (0 OFF, 1 ON1, 2 ON2), which is not the order of the
    // object names. OFF takes buttons 7 and 6, ON1 takes 3 and 2, ON2 takes 4 and 5. The pairs are
    // not in a regular order, so the mapping is written out.
    m_builtInPictureButtons = {byIndex[7], byIndex[3], byIndex[4]};
    m_userPictureButtons = {byIndex[6], byIndex[2], byIndex[5]};
    auto* choice = row();
    choice->addWidget(m_builtInForAll);
    choice->addSpacing(16);
    choice->addWidget(m_perState);
    choice->addStretch(1);
    b->addLayout(choice);

    // Each pair is one group, in its own frame.
    auto* allStates = new QButtonGroup(this);
    allStates->addButton(m_builtInForAll);
    allStates->addButton(m_perState);
    for (int k = 0; k < 3; ++k) {
        // One group per state keeps the choices independent: picking a user panel for ON1 leaves
        // OFF and ON2 alone.
        auto* group = new QButtonGroup(this);
        group->addButton(m_builtInPictureButtons[k]);
        group->addButton(m_userPictureButtons[k]);
    }
    static const char16_t* const pictureFrames[3]
        = {u"バックライトOFF時の画像：", u"ON1の画像：", u"ON2の画像："};
    auto* pictures = row();
    for (int k = 0; k < 3; ++k) {
        const QString caption = QString::fromUtf16(pictureFrames[k]);
        m_pictureFrames[k] = named(frame(caption, QString()), indexed("Frame6", k), caption,
            QStringLiteral("この状態で使うパネルの画像"));
        QSizePolicy keep = m_pictureFrames[k]->sizePolicy();
        // applyEnablingRules hides these frames; keeping their space stops the rest of the page
        // from moving when they come and go. sizePolicy returns a copy, so the changed policy has
        // to be set again.
        keep.setRetainSizeWhenHidden(true);
        m_pictureFrames[k]->setSizePolicy(keep);
        auto* fv = column(m_pictureFrames[k], 4);
        fv->setSpacing(1);
        fv->addWidget(m_builtInPictureButtons[k]);
        fv->addWidget(m_userPictureButtons[k]);
        auto* file = row();
        // chopped(1) takes off the full-width colon: "ON1の画像：" becomes "ON1の画像のファイル", and the
        // button beside the edit adds "を選ぶ" to that.
        const QString fileName = caption.chopped(1) + QStringLiteral("のファイル");
        m_pictureFileEdits[k] = named(new QLineEdit, indexed("txtSelectPanel", k), fileName,
            QStringLiteral("ユーザーパネルの画像ファイルのパス。入力するか、右のボタンで選びます"));
        m_pictureFileEdits[k]->setFixedHeight(kRowHeight + 2);
        m_pictureFileButtons[k] = ellipsisButton(indexed("Command6", k), fileName + QStringLiteral("を選ぶ"),
            QStringLiteral("画像ファイルを選ぶ画面を開きます"));
        file->addWidget(m_pictureFileEdits[k], 1);
        file->addWidget(m_pictureFileButtons[k]);
        fv->addLayout(file);
        pictures->addWidget(m_pictureFrames[k], 1);
    }
    b->addLayout(pictures);
    return body;
}

// Shows the store's values in the controls, then settles which of them are enabled and visible for
// those values.
void BoardPage::syncFromStore()
{
    m_binder->show();
    applyEnablingRules();
}

void BoardPage::applyEnablingRules()
{
    m_labelSettings->setEnabled(OptionValues::isChecked(m_store.ticketNumbers.shown));
    // Every source other than BuiltInForAll counts as a choice per state and shows the three
    // frames.
    const bool perState = m_store.boardPictures.source != OptionValues::PictureSource::BuiltInForAll;
    for (QGroupBox* f : m_pictureFrames) {
        f->setVisible(perState);
        f->setEnabled(perState);
    }
}
