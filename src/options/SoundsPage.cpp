/*
 * Lays out the sound settings of the options dialog and leaves reading and writing the store to a
 * SchemaBinder. The text boxes and picker buttons are made first, then placed in rows and in two
 * sub-pages that share one stack, then bound by object name, and last each picker button is tied
 * to its bound text box. Two checkable buttons choose the sub-page in front. The constructor shows
 * no stored values; syncFromStore does so when the store signals a change. soundFiles gives the
 * sound controls by number, and making them and tying their pickers both go through it.
 */
#include "options/SoundsPage.h"

#include "options/OptionPickers.h"
#include "options/PageControls.h"
#include "options/SchemaBinder.h"
#include "settings/OptionStore.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using namespace optionpage;

// The names and captions of one sub-page's controls.
struct SoundsPage::SoundChoiceCaptions {
    int frameIndex;
    QString frame;
    // The base name of the pair: "Option6" gives Option6(0) for synchronous and Option6(1) for
    // asynchronous.
    const char* playModeName;
    QString synchronous;
    QString asynchronous;
    // 0 gives Option2(0) and Option2(1), 2 gives Option2(2) and Option2(3), so the two sub-pages
    // share one numbering without overlap.
    int useFixedIndex; // useByValue is the next one
    QString useByValue;
};

SoundsPage::SoundsPage(OptionStore& store, OptionPickers& pickers, QWidget* parent)
    : QGroupBox(QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"), parent)
    , m_store(store)
    , m_binder(new SchemaBinder(store, &pickers, this))
{
    named(
        this, indexed("Frame1", 4), title(), QStringLiteral("操作や放送の前に鳴らすサウンドを決めるページ"));
    auto* v = column(this);

    makeSoundFiles();
    // A sound row: caption, text box, picker.
    auto soundRow = [](const SoundFileControls& controls, const QString& caption, int captionWidth) {
        auto* r = row();
        auto* l = label(caption);
        l->setBuddy(controls.path);
        l->setFixedWidth(captionWidth);
        r->addWidget(l);
        r->addWidget(controls.path, 1);
        r->addWidget(controls.pickButton);
        return r;
    };
    v->addLayout(soundRow(m_routeSetting, QStringLiteral("系統設定時のサウンド："), 132));
    v->addLayout(soundRow(m_keys, QStringLiteral("リセット時のサウンド："), 132));

    v->addLayout(buildSubPageSwitches());

    m_choicePages = new QStackedWidget;

    buildSoundChoice(m_stepping,
        {1, QStringLiteral("送り・戻し時のサウンド"), "Option6",
            QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
            QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), 0,
            QStringLiteral("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
                           "（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）")},
        buildColumnRow());
    buildSoundChoice(m_preAnnouncement,
        {0,
            QStringLiteral(
                "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"),
            "Option7", QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
            QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"), 2,
            QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                           "（フラグの内容が1～3以外の場合はサウンドは鳴りません）")},
        nullptr);
    m_choicePages->addWidget(m_preAnnouncement.frame);
    m_choicePages->addWidget(m_stepping.frame);
    v->addWidget(m_choicePages, 1);
    v->addWidget(
        label(QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
                             "あらかじめご了承ください。"),
            true));

    for (const auto& [button, page] : {std::pair {m_preAnnouncementPageButton, m_preAnnouncement.frame},
             std::pair {m_steppingPageButton, m_stepping.frame}}) {
        // The page pointer is copied into the lambda under its own name, as C++17 cannot capture a
        // structured binding directly. Both buttons toggle on a switch; only the one going on
        // acts.
        connect(button, &QPushButton::toggled, this, [this, page = page](bool on) {
            if (on) m_choicePages->setCurrentWidget(page);
        });
    }
    // Comes after the connections so that toggled brings the stepping page to the front; without
    // it the stack would show its first page with neither button down.
    m_steppingPageButton->setChecked(true);

    // Binding searches the widgets under the page, so all must be placed by now, and pickWith
    // refuses a text box that is not yet bound.
    m_binder->bindControls();
    for (SoundFileControls* sound : soundFiles()) {
        if (sound) m_binder->pickWith(sound->pickButton, sound->path, &OptionPickers::pickSoundFile);
    }
    connect(&m_store, &OptionStore::changed, this, &SoundsPage::syncFromStore);
}

QHBoxLayout* SoundsPage::buildSubPageSwitches()
{
    auto* switches = row();
    m_steppingPageButton = named(new QPushButton(QStringLiteral("送り・戻し時のサウンド...")),
        QStringLiteral("Option5(1)"), QStringLiteral("送り・戻し時のサウンド..."),
        QStringLiteral("運賃を送り・戻しするときのサウンドの設定を下に出します"));
    m_preAnnouncementPageButton = named(new QPushButton(QStringLiteral("放送前のサウンド...")),
        QStringLiteral("Option5(0)"), QStringLiteral("放送前のサウンド..."),
        QStringLiteral("放送の前に鳴らすサウンドの設定を下に出します"));
    // A button group is exclusive by default: one button goes down as the other comes up, and
    // clicking the one that is down leaves it down.
    auto* subPageGroup = new QButtonGroup(this);
    for (QPushButton* b : {m_steppingPageButton, m_preAnnouncementPageButton}) {
        b->setCheckable(true);
        b->setFixedHeight(kRowHeight + 2);
        subPageGroup->addButton(b);
        switches->addWidget(b);
    }
    switches->addStretch(1);
    return switches;
}

QWidget* SoundsPage::buildColumnRow()
{
    // The data column of the stepping rule stands in the gap of its caption.
    auto* columnRow = new QWidget;
    auto* cr = new QHBoxLayout(columnRow);
    cr->setContentsMargins(18, 0, 0, 0);
    cr->setSpacing(4);
    m_steppingColumn
        = dropDownList(QStringLiteral("Combo1"), {}, 58, QStringLiteral("サウンドを決める運賃データの列"),
            QStringLiteral("運賃データのどの列の値で送り・戻し時のサウンドを選ぶか"));
    m_steppingColumn->setMaxVisibleItems(12);
    auto* columnLabel = label(QStringLiteral("運賃データの"));
    columnLabel->setBuddy(m_steppingColumn);
    cr->addWidget(columnLabel);
    cr->addWidget(m_steppingColumn);
    cr->addWidget(label(QStringLiteral("列目のデータが、")));
    cr->addStretch(1);
    return columnRow;
}

// Needs the text boxes and buttons of makeSoundFiles in controls. Frame and radio buttons are
// stored back into controls, and the caller puts the frame into the stack; valueHeader may be null
// and otherwise goes to the frame.
void SoundsPage::buildSoundChoice(
    SoundChoiceControls& controls, const SoundChoiceCaptions& captions, QWidget* valueHeader)
{
    controls.frame = named(frame(QString(), QString()), indexed("Frame2", captions.frameIndex),
        captions.frame, QStringLiteral("いつ、どのサウンドを、どう鳴らすか"));
    auto* fv = column(controls.frame);
    fv->setContentsMargins(6, 2, 6, 3);
    fv->setSpacing(2);
    // A group box title does not wrap, so the frame has none and this label carries the long
    // caption.
    fv->addWidget(label(captions.frame, true));
    auto* modeFrame = frame(QStringLiteral("再生方法"), QStringLiteral("サウンドが終わるのを待つかどうか"));
    auto* mv = new QHBoxLayout(modeFrame);
    mv->setContentsMargins(6, 0, 6, 2);
    auto* modes = new QVBoxLayout;
    modes->setSpacing(0);
    controls.synchronous = named(new QRadioButton(captions.synchronous), indexed(captions.playModeName, 0),
        captions.synchronous, QStringLiteral("サウンドが鳴り終わってから次へ進みます"));
    controls.asynchronous = named(new QRadioButton(captions.asynchronous), indexed(captions.playModeName, 1),
        captions.asynchronous, QStringLiteral("サウンドを鳴らしながら次へ進みます"));
    modes->addWidget(controls.synchronous);
    modes->addWidget(controls.asynchronous);
    mv->addLayout(modes);
    auto* modeGroup = new QButtonGroup(controls.frame);
    modeGroup->addButton(controls.synchronous);
    modeGroup->addButton(controls.asynchronous);
    fv->addWidget(modeFrame);

    const QString sameSound = QStringLiteral("常に右記のサウンドを鳴らす");
    // The group is needed because useByValue sits in its own box from wrappedRadio, where Qt's
    // automatic exclusion would not reach useFixed.
    auto* ruleGroup = new QButtonGroup(controls.frame);
    controls.useFixed = named(new QRadioButton(sameSound), indexed("Option2", captions.useFixedIndex),
        sameSound, QStringLiteral("いつも右の欄のサウンドを鳴らします"));
    controls.useByValue
        = named(new QRadioButton, indexed("Option2", captions.useFixedIndex + 1), captions.useByValue,
            QStringLiteral("データの値が 1～3 のとき、下の欄のその値のサウンドを鳴らします"));
    ruleGroup->addButton(controls.useFixed);
    ruleGroup->addButton(controls.useByValue);
    auto* fixed = row();
    fixed->addWidget(controls.useFixed);
    fixed->addWidget(controls.fixed.path, 1);
    fixed->addWidget(controls.fixed.pickButton);
    fv->addLayout(fixed);
    fv->addWidget(wrappedRadio(controls.useByValue, captions.useByValue));
    if (valueHeader) fv->addWidget(valueHeader);
    // The three sounds by value, side by side.
    auto* values = row();
    values->setSpacing(2);
    values->addSpacing(18);
    for (int k = 0; k < 3; ++k) {
        const SoundFileControls& sound = controls.byValue[k];
        // Three boxes share the row's width, so each shows the end of its path; the wider boxes
        // keep showing the start.
        showPathEnd(sound.path);
        // byValue counts from 0 and the data from 1: byValue[0] is the sound for value 1,
        // byValue[2] for 3.
        auto* l = label(QStringLiteral("「%1」の場合").arg(k + 1));
        l->setBuddy(sound.path);
        values->addWidget(l);
        values->addWidget(sound.path, 1);
        values->addWidget(sound.pickButton);
        if (k < 2) values->addSpacing(6);
    }
    fv->addLayout(values);
    fv->addStretch(1);
}

// The empty place at 2 keeps the later numbers: m_stepping.fixed is at 7 and so becomes
// txtSelectSound(7). Removing it would give each later box its neighbour's name and so another
// field.
std::vector<SoundsPage::SoundFileControls*> SoundsPage::soundFiles()
{
    // In the order of their object names' index; index 2 has none.
    return {&m_routeSetting, &m_keys, nullptr, &m_preAnnouncement.fixed, &m_preAnnouncement.byValue[0],
        &m_preAnnouncement.byValue[1], &m_preAnnouncement.byValue[2], &m_stepping.fixed,
        &m_stepping.byValue[0], &m_stepping.byValue[1], &m_stepping.byValue[2]};
}

void SoundsPage::makeSoundFiles()
{
    // What each box's sound is, in the words of its row's caption.
    static const char16_t* const soundNames[]
        = {u"系統設定時のサウンド", u"リセット時のサウンド", u"", u"放送前に常に鳴らすサウンド",
            u"放送前のサウンド「1」の場合", u"放送前のサウンド「2」の場合", u"放送前のサウンド「3」の場合",
            u"送り・戻し時に常に鳴らすサウンド", u"送り・戻し時のサウンド「1」の場合",
            u"送り・戻し時のサウンド「2」の場合", u"送り・戻し時のサウンド「3」の場合"};
    const std::vector<SoundFileControls*> files = soundFiles();
    // Both lists are read with one index, so an entry added to one needs its partner at the same
    // place in the other.
    Q_ASSERT(files.size() == std::size(soundNames));
    for (int i = 0; i < int(files.size()); ++i) {
        SoundFileControls* const controls = files[std::size_t(i)];
        if (!controls) continue;
        const QString name = QString::fromUtf16(soundNames[i]);
        controls->path = named(new QLineEdit, indexed("txtSelectSound", i), name,
            QStringLiteral(
                "鳴らすサウンドファイルのパス。空なら鳴らしません。入力するか、右のボタンで選びます"));
        controls->path->setFixedHeight(kRowHeight + 2);
        controls->pickButton = ellipsisButton(indexed("cmdSelectSound", i), name + QStringLiteral("を選ぶ"),
            QStringLiteral("サウンドファイルを選ぶ画面を開きます"));
    }
}

void SoundsPage::syncFromStore()
{
    // No control here is enabled or disabled by a value, so showing is enough; the sub-page in
    // front stays as it is.
    m_binder->show();
}
