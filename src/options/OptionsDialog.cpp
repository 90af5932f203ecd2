#include "OptionsDialog.h"
#include "Colour.h"

#include "BoardTargets.h"
#include "Clock.h"
#include "Fonts.h"
#include "OptionExchange.h"
#include "OptionStore.h"
#include "Pickers.h"
#include "PreviewDigit.h"
#include "ProgramInfo.h"
#include "PropertyBag.h"
#include "TicketConsole.h"

#include "TicketPreviewPage.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

// Page frames are 8000 x 5000 twips; the page buttons 1250 x 833 twips, a little wider here so
// their two-line captions fit.
constexpr int kPageWidth = 533;
constexpr int kPageHeight = 333;
constexpr int kPageButtonWidth = 94;
constexpr int kPageButtonHeight = 55;
constexpr int kRowHeight = 20;

template <typename W> W* named(W* w, const QString& name, const QString& accessible = QString())
{
    w->setObjectName(name);
    w->setAccessibleName(accessible.isEmpty() ? name : accessible);
    return w;
}

QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel* label(const QString& text, bool wrap = false)
{
    auto* l = new QLabel(text);
    l->setWordWrap(wrap);
    l->setAccessibleName(text);
    return l;
}

// A label that clicks its button, for the captions too long for one line of a button.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QAbstractButton* button)
        : QLabel(text)
        , m_button(button)
    {
        setWordWrap(true);
        setAccessibleName(text);
        setBuddy(button);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_button->isEnabled())
            m_button->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QAbstractButton* m_button;
};

// A radio button whose caption wraps: the button without text and the caption beside it.
QWidget* wrappedRadio(QRadioButton* button, const QString& caption)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    button->setAccessibleName(caption);
    row->addWidget(button, 0, Qt::AlignTop);
    row->addWidget(new ClickLabel(caption, button), 1);
    return box;
}

// The caption of a page button on two lines: broken at the full-width spaces the captions
// carry for that, else after "と".
QString pageButtonText(const QString& caption)
{
    QStringList lines = caption.split(QChar(0x3000), Qt::SkipEmptyParts);
    if (lines.size() == 1) {
        const qsizetype to = caption.indexOf(QChar(0x3068)); // と
        if (to > 0 && to + 1 < caption.size()) lines = {caption.left(to + 1), caption.mid(to + 1)};
    }
    return lines.join(QLatin1Char('\n'));
}

QGroupBox* frame(const QString& caption)
{
    auto* g = new QGroupBox(caption);
    g->setAccessibleName(caption);
    return g;
}

QVBoxLayout* column(QWidget* parent, int margin = 6)
{
    auto* v = new QVBoxLayout(parent);
    v->setContentsMargins(margin, 2, margin, 4);
    v->setSpacing(3);
    return v;
}

QHBoxLayout* row()
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    return h;
}

QPushButton* ellipsisButton(const QString& name)
{
    auto* b = named(new QPushButton(QStringLiteral("...")), name);
    b->setFixedSize(26, kRowHeight + 2);
    return b;
}

QPushButton* colourButton(const QString& name, const QString& description)
{
    auto* b = named(new QPushButton, name);
    b->setAccessibleDescription(description);
    b->setFlat(true);
    b->setFixedSize(44, kRowHeight);
    return b;
}

QComboBox* list(const QString& name, const QStringList& items, int width)
{
    auto* c = named(new QComboBox, name);
    c->addItems(items);
    c->setFixedWidth(width);
    return c;
}

QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(QString::number(i));
    return out;
}

QString windowsFilter(const QStringList& descriptionsAndPatterns)
{
    return descriptionsAndPatterns.join(QChar(0)) + QChar(0) + QChar(0);
}

void setListIndex(QComboBox* combo, qint16 index)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index >= -1 && index < combo->count() ? index : -1);
}

void setCheck(QCheckBox* box, qint16 value)
{
    const QSignalBlocker block(box);
    box->setTristate(value == 2);
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 2 ? Qt::PartiallyChecked : Qt::Checked);
}

qint16 checkValue(int state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

void setText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text) return;
    const QSignalBlocker block(edit);
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace

OptionsDialog::OptionsDialog(OptionStore& store, IBoardTargets& panel, IBacklightSwitch& backlight,
    ITicketConsole& console, QWidget* parent, const IClock* clock)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_store(store)
    , m_backlight(backlight)
    , m_applier(store, panel, backlight)
    , m_console(console)
    , m_systemPickers(std::make_unique<SystemPickers>())
    , m_pickers(m_systemPickers.get())
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    setAccessibleName(windowTitle());
    setModal(true);
    setFixedSize(twipsToPx(kWidthTwips), twipsToPx(kHeightTwips));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorFromBgr(kBackColour));
    pal.setColor(QPalette::Button, colorFromBgr(kBackColour));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f;
    f.setFamilies({fonts::msPGothic(), QStringLiteral("IPAPGothic")});
    f.setPixelSize(12);
    setFont(f);

    buildPages();

    // Creation order: the preview digit's size class, the lists' items with item 0 selected,
    // the numbering schemes, today's date for the fixed ticket date.
    m_qDegit1->setDigitSize(0);
    auto& info = m_store.infoDigits;
    for (int i = 0; i < 4; ++i) {
        m_combo4[i]->addItems(numbers(1, 12));
        m_combo4[i]->setCurrentIndex(0);
    }
    info.stopOrder.slot = info.ticketNumber.slot = info.route.slot = info.column.slot = 0;
    for (QComboBox* c : {m_combo1, m_combo4[4]}) {
        c->addItems(numbers(1, 150));
        c->setCurrentIndex(0);
    }
    m_store.sounds.stepping.column = 0;
    info.dataColumn = 0;
    AddComboItem();
    const SystemClock systemClock;
    const QDate today = (clock ? clock : &systemClock)->now().date();
    m_store.ticketPreview.fixedDate = QStringLiteral("%1/%2/%3")
                                          .arg(today.year())
                                          .arg(today.month(), 2, 10, QLatin1Char('0'))
                                          .arg(today.day(), 2, 10, QLatin1Char('0'));

    // The values set here are shown by every view of the store, the ticket-preview page too.
    connect(&m_store, &OptionStore::changed, this, &OptionsDialog::syncFromStore);
    emit m_store.changed();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::setPickers(IPickers* pickers)
{
    m_pickers = pickers ? pickers : m_systemPickers.get();
}

QStringList OptionsDialog::numberingSchemes()
{
    struct Item {
        const char16_t* prefix;
        int number;
        const char16_t* suffix;
    };
    static const Item items[] = {
        {u"1,2,3...", 12, u" （既定の表示）"},
        {u"0,1,2...", 11, u""},
        {u"「なし」、1,2...", 11, u""},
        {u"「なし」、2,3...", 12, u""},
        {u"「無券」、1,2...", 11, u""},
        {u"「無券」、2,3...", 12, u""},
        {u"「券なし」、1,2...", 11, u""},
        {u"「券なし」、2,3...", 12, u""},
        {u"「券無し」、1,2...", 11, u""},
        {u"「券無し」、2,3...", 12, u""},
        {u"(無地)、1,2...", 11, u""},
        {u"(無地)、2,3...", 12, u""},
    };
    QStringList out;
    for (const Item& item : items)
        out.append(QString::fromUtf16(item.prefix) + QLatin1Char(' ') + QString::number(item.number)
            + QString::fromUtf16(item.suffix));
    return out;
}

void OptionsDialog::AddComboItem()
{
    const QSignalBlocker block(m_combo2);
    m_combo2->addItems(numberingSchemes());
    m_combo2->setCurrentIndex(0);
    m_store.ticketNumbers.scheme = 0;
}

// --- pages ------------------------------------------------------------------------------------

void OptionsDialog::buildPages()
{
    static const char16_t* const buttonCaptions[6] = {
        u"運賃データと　放送用データ",
        u"パネルと整理券番号表示",
        u"デジタル部品と情報用数字",
        u"停名の設定",
        u"サウンド",
        u"　　整理券　　　プレビュー",
    };
    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(kPageButtonWidth + 8, 4, kPageWidth, kPageHeight);
    m_frame1 = {buildDataPage(), buildPanelPage(), buildDigitPage(), buildChimeiPage(), buildSoundPage(),
        buildSeirikenPage()};
    auto* pageGroup = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        m_frame1[i]->setFixedSize(kPageWidth, kPageHeight);
        m_pages->addWidget(m_frame1[i]);
        const QString caption = QString::fromUtf16(buttonCaptions[i]);
        auto* b = named(new QPushButton(pageButtonText(caption), this), indexed("Option1", i), caption);
        b->setCheckable(true);
        b->setGeometry(6, 4 + i * (kPageButtonHeight + 1), kPageButtonWidth, kPageButtonHeight);
        pageGroup->addButton(b, i);
        m_option1[i] = b;
        connect(b, &QPushButton::toggled, this, [this, i](bool on) {
            if (on) m_pages->setCurrentIndex(i);
        });
    }
    m_option1[0]->setChecked(true);

    m_command4 = named(
        new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Command4"), QStringLiteral("OK"));
    m_command4->setGeometry(width() - 96, height() - 32, 88, 26);
    m_command4->setDefault(true);
    connect(m_command4, &QPushButton::clicked, this, [this] {
        m_applier.apply();
        accept();
    });
}

QWidget* OptionsDialog::buildDataPage()
{
    auto* page = named(frame(QStringLiteral("運賃データと放送用データ")), indexed("Frame1", 0),
        QStringLiteral("運賃データと放送用データ"));
    auto* v = column(page, 10);
    static const char16_t* const labels[2]
        = {u"運賃データ(*.hy3)のあるフォルダー：", u"放送用データ(*****Tp.csv)のあるフォルダー："};
    static const char16_t* const openers[2]
        = {u"上記運賃データの場所をエクスプローラで開く", u"上記放送用データの場所をエクスプローラで開く"};
    QString* const folders[2] = {&m_store.folders.fares, &m_store.folders.announcements};
    for (int i = 0; i < 2; ++i) {
        v->addSpacing(8);
        v->addWidget(label(QString::fromUtf16(labels[i])));
        auto* r = row();
        m_text2[i] = named(new QLineEdit, indexed("Text2", i));
        m_text2[i]->setFixedHeight(kRowHeight + 2);
        m_command3[i] = ellipsisButton(indexed("Command3", i));
        r->addWidget(m_text2[i], 1);
        r->addWidget(m_command3[i]);
        v->addLayout(r);
        const QString openCaption = QString::fromUtf16(openers[i]);
        m_command10[i] = named(new QPushButton(openCaption), indexed("Command10", i), openCaption);
        auto* r2 = row();
        r2->addStretch(1);
        r2->addWidget(m_command10[i]);
        v->addLayout(r2);

        QString* folder = folders[i];
        connect(m_text2[i], &QLineEdit::textEdited, this, [folder](const QString& t) { *folder = t; });
        connect(m_command3[i], &QPushButton::clicked, this,
            [this, i, folder] { pickFolder(*folder, m_text2[i]); });
        connect(
            m_command10[i], &QPushButton::clicked, this, [this, folder] { m_pickers->openFolder(*folder); });
    }
    v->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildPanelPage()
{
    auto* page = named(frame(QStringLiteral("パネルと整理券番号表示")), indexed("Frame1", 1),
        QStringLiteral("パネルと整理券番号表示"));
    auto* v = column(page);

    m_check1 = named(new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用")), QStringLiteral("Check1"),
        QStringLiteral("整理券番号自動表示機能を使用"));
    v->addWidget(m_check1);

    m_frame3 = named(new QGroupBox, QStringLiteral("Frame3"));
    auto* f3 = column(m_frame3);
    f3->setContentsMargins(6, 4, 6, 4);
    auto* colours = row();
    colours->addWidget(label(QStringLiteral("整理券番号のバックライトカラー(文字色)")));
    colours->addStretch(1);
    static const char16_t* const states[3] = {u"OFF：", u"ON1：", u"ON2："};
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromUtf16(states[i]);
        m_command5[i] = colourButton(indexed("Command5", i), caption);
        auto* l = label(caption);
        l->setBuddy(m_command5[i]);
        colours->addSpacing(6);
        colours->addWidget(l);
        colours->addWidget(m_command5[i]);
        connect(m_command5[i], &QPushButton::clicked, this,
            [this, i] { pickColour(m_store.ticketNumbers.colours[i], m_command5[i]); });
    }
    f3->addLayout(colours);
    auto* scheme = row();
    auto* schemeLabel = label(QStringLiteral("整理券番号表示設定"));
    m_combo2 = list(QStringLiteral("Combo2"), {}, 160);
    schemeLabel->setBuddy(m_combo2);
    m_check2 = named(new QCheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す")),
        QStringLiteral("Check2"), QStringLiteral("数字が1桁の番号は頭に0を付け足す"));
    scheme->addWidget(schemeLabel);
    scheme->addWidget(m_combo2);
    scheme->addStretch(1);
    scheme->addWidget(m_check2);
    f3->addLayout(scheme);
    f3->addWidget(
        label(QStringLiteral(
                  "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"),
            true));
    v->addWidget(m_frame3);

    auto* body = frame(QStringLiteral("本体パネル"));
    auto* b = column(body);
    static const char16_t* const options3[8] = {u"内蔵しているパネルを自動で割り当てる", u"個別に設定する",
        u"ユーザーパネル", u"内蔵", u"内蔵", u"ユーザーパネル", u"ユーザーパネル", u"内蔵"};
    for (int i = 0; i < 8; ++i) {
        const QString caption = QString::fromUtf16(options3[i]);
        m_option3[i] = named(new QRadioButton(caption), indexed("Option3", i), caption);
    }
    auto* choice = row();
    choice->addWidget(m_option3[0]);
    choice->addSpacing(16);
    choice->addWidget(m_option3[1]);
    choice->addStretch(1);
    b->addLayout(choice);

    // Groups in their frames: {0,1}, {7,6} OFF, {3,2} ON1, {4,5} ON2.
    static const int groups[4][2] = {{0, 1}, {7, 6}, {3, 2}, {4, 5}};
    for (int g = 0; g < 4; ++g) {
        m_option3Groups[g] = new QButtonGroup(this);
        for (int m : groups[g])
            m_option3Groups[g]->addButton(m_option3[m]);
    }
    static const char16_t* const pictureFrames[3]
        = {u"バックライトOFF時の画像：", u"ON1の画像：", u"ON2の画像："};
    auto* pictures = row();
    for (int k = 0; k < 3; ++k) {
        const QString caption = QString::fromUtf16(pictureFrames[k]);
        m_frame6[k] = named(frame(caption), indexed("Frame6", k), caption);
        QSizePolicy keep = m_frame6[k]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        m_frame6[k]->setSizePolicy(keep);
        auto* fv = column(m_frame6[k], 4);
        fv->setSpacing(1);
        fv->addWidget(m_option3[groups[k + 1][0]]);
        fv->addWidget(m_option3[groups[k + 1][1]]);
        auto* file = row();
        m_txtSelectPanel[k] = named(new QLineEdit, indexed("txtSelectPanel", k));
        m_txtSelectPanel[k]->setFixedHeight(kRowHeight + 2);
        m_command6[k] = ellipsisButton(indexed("Command6", k));
        file->addWidget(m_txtSelectPanel[k], 1);
        file->addWidget(m_command6[k]);
        fv->addLayout(file);
        pictures->addWidget(m_frame6[k], 1);

        connect(m_txtSelectPanel[k], &QLineEdit::textEdited, this,
            [this, k](const QString& t) { m_store.boardPictures.files[k] = t; });
        connect(m_command6[k], &QPushButton::clicked, this, [this, k] { pickPanel(k); });
    }
    b->addLayout(pictures);
    v->addWidget(body);

    auto* note = label(
        QStringLiteral(
            "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。"
            "大きいパネルの場合、はみ出た部分（右・下）が切り取られます。"
            "逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意ください。"),
        true);
    QPalette yellow = note->palette();
    yellow.setColor(QPalette::Window, colorFromBgr(0x0000FFFF));
    note->setPalette(yellow);
    note->setAutoFillBackground(true);
    note->setContentsMargins(3, 2, 3, 2);
    v->addWidget(note);
    v->addStretch(1);

    connect(m_check1, &QCheckBox::stateChanged, this, [this](int s) {
        m_store.ticketNumbers.shown = checkValue(s);
        applyRules();
    });
    connect(m_combo2, &QComboBox::currentIndexChanged, this,
        [this](int i) { m_store.ticketNumbers.scheme = qint16(i); });
    connect(m_check2, &QCheckBox::stateChanged, this,
        [this](int s) { m_store.ticketNumbers.zeroPadded = checkValue(s); });
    // The picture buttons by their index in the button array.
    auto& storedPictures = m_store.boardPictures;
    auto& byState = storedPictures.byState;
    qint16* const pictureButtons[8]
        = {&storedPictures.builtInForAll, &storedPictures.perState, &byState[1].userFile, &byState[1].builtIn,
            &byState[2].builtIn, &byState[2].userFile, &byState[0].userFile, &byState[0].builtIn};
    for (int i = 0; i < 8; ++i) {
        connect(m_option3[i], &QRadioButton::toggled, this, [this, button = pictureButtons[i]](bool on) {
            *button = on ? OptionStore::kSelected : OptionStore::kNotSelected;
            applyRules();
        });
    }
    return page;
}

QWidget* OptionsDialog::buildDigitPage()
{
    auto* page = named(frame(QStringLiteral("デジタル部品と情報用数字")), indexed("Frame1", 2),
        QStringLiteral("デジタル部品と情報用数字"));
    auto* v = column(page);

    auto* parts
        = frame(QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"));
    auto* ph = new QHBoxLayout(parts);
    ph->setContentsMargins(8, 4, 8, 6);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    static const char16_t* const captions[3] = {u"背景色：", u"未発光時の文字色：", u"発光時の文字色："};
    auto& digitColours = m_store.digitColours;
    qint32* const colours[3] = {&digitColours.back, &digitColours.unlit, &digitColours.lit};
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromUtf16(captions[i]);
        m_command8[i] = colourButton(indexed("Command8", i), caption);
        auto* l = label(caption);
        l->setBuddy(m_command8[i]);
        grid->addWidget(l, i, 0, Qt::AlignRight);
        grid->addWidget(m_command8[i], i, 1);
        connect(m_command8[i], &QPushButton::clicked, this, [this, i, colour = colours[i]] {
            pickColour(*colour, m_command8[i]);
            updatePreviewDigit();
        });
    }
    ph->addLayout(grid);
    ph->addSpacing(40);
    auto* preview = new QVBoxLayout;
    preview->addWidget(label(QStringLiteral("プレビュー")));
    m_qDegit1 = named(new PreviewDigit, QStringLiteral("Q_Degit1"));
    PropertyBag design;
    design.set(QStringLiteral("Value"), QStringLiteral("123"));
    design.set(QStringLiteral("UserSet"), false);
    m_qDegit1->readProperties(design);
    preview->addWidget(m_qDegit1, 0, Qt::AlignLeft);
    preview->addStretch(1);
    ph->addLayout(preview);
    ph->addStretch(1);
    v->addWidget(parts);

    auto* info = frame(QStringLiteral("情報用数字の設定"));
    auto* iv = column(info, 8);
    // Each list stands in the gap of its check box's caption.
    static const char16_t* const checkCaptions[5] = {
        u"停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。",
        u"整理券番号を、  　　　　　　コマ目に表示する。",
        u"系統番号を、  　　　　　　コマ目に表示する。",
        u"データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。",
        u"0から数える",
    };
    static const char16_t* const shown[4]
        = {u"停留所の順番（区間・個数）を、", u"整理券番号を、", u"系統番号を、", u"データの"};
    for (int i = 0; i < 5; ++i) {
        const QString caption = QString::fromUtf16(checkCaptions[i]);
        m_check3[i] = named(
            new QCheckBox(i < 4 ? QString::fromUtf16(shown[i]) : caption), indexed("Check3", i), caption);
        m_combo4[i] = list(indexed("Combo4", i), {}, i == 4 ? 58 : 48);
        m_combo4[i]->setMaxVisibleItems(12);
    }
    for (int i = 0; i < 4; ++i) {
        auto* r = row();
        r->addWidget(m_check3[i]);
        if (i == 3) {
            r->addWidget(m_combo4[4]);
            r->addWidget(label(QStringLiteral("列目の値を、")));
        }
        r->addWidget(m_combo4[i]);
        r->addWidget(label(QStringLiteral("コマ目に表示する。")));
        if (i == 0) {
            r->addSpacing(12);
            r->addWidget(m_check3[4]);
        }
        r->addStretch(1);
        iv->addLayout(r);
    }
    iv->addWidget(label(
        QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
                       "また、これら情報用数字は運賃の表示よりも優先されます。"),
        true));
    v->addWidget(info);
    v->addStretch(1);

    // The check boxes and lists by their index in the control arrays.
    auto& digits = m_store.infoDigits;
    qint16* const checks[5] = {&digits.stopOrder.shown, &digits.ticketNumber.shown, &digits.route.shown,
        &digits.column.shown, &digits.countFromZero};
    qint16* const lists[5] = {&digits.stopOrder.slot, &digits.ticketNumber.slot, &digits.route.slot,
        &digits.column.slot, &digits.dataColumn};
    for (int i = 0; i < 5; ++i) {
        connect(m_check3[i], &QCheckBox::stateChanged, this, [this, check = checks[i]](int s) {
            *check = checkValue(s);
            applyRules();
        });
        connect(m_combo4[i], &QComboBox::currentIndexChanged, this,
            [list = lists[i]](int k) { *list = qint16(k); });
    }
    return page;
}

QWidget* OptionsDialog::buildChimeiPage()
{
    auto* page
        = named(frame(QStringLiteral("停名の設定")), indexed("Frame1", 3), QStringLiteral("停名の設定"));
    auto* v = column(page);
    const QString bold = QStringLiteral("太字（表示の不具合はサポート対象外）");

    auto* name = frame(QStringLiteral("停名部分の設定"));
    auto* nv = column(name, 10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    m_command9[0] = colourButton(QStringLiteral("Command9(0)"), QStringLiteral("背景色："));
    m_command9[1] = colourButton(QStringLiteral("Command9(1)"), QStringLiteral("文字色："));
    m_command9[2] = colourButton(QStringLiteral("Command9(2)"), QStringLiteral("「次は」の文字色："));
    m_combo3 = list(QStringLiteral("Combo3"),
        {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
            QStringLiteral("漢字はゴシック、それ以外は明朝"),
            QStringLiteral("漢字は明朝、それ以外はゴシック"),
            QStringLiteral("英数字はゴシック、それ以外は明朝")},
        260);
    m_check4 = named(new QCheckBox(bold), QStringLiteral("Check4"), bold);
    auto addRow = [](QGridLayout* g, int r, const QString& caption, QWidget* w) {
        auto* l = label(caption);
        l->setBuddy(w);
        g->addWidget(l, r, 0, Qt::AlignRight);
        g->addWidget(w, r, 1, Qt::AlignLeft);
    };
    addRow(grid, 0, QStringLiteral("背景色："), m_command9[0]);
    addRow(grid, 1, QStringLiteral("文字色："), m_command9[1]);
    addRow(grid, 2, QStringLiteral("フォントオプション："), m_combo3);
    grid->addWidget(m_check4, 3, 1);
    grid->setColumnStretch(2, 1);
    nv->addLayout(grid);
    v->addWidget(name);

    auto* prefix = frame(QStringLiteral("「次は」の表示設定(データの最初は「次は」は表示されません)"));
    auto* tv = column(prefix, 10);
    auto* grid2 = new QGridLayout;
    grid2->setHorizontalSpacing(6);
    grid2->setVerticalSpacing(4);
    m_combo6 = list(QStringLiteral("Combo6"),
        {QStringLiteral("「次は」表示なし"), QStringLiteral("「次は」を表示（「は」が小さい）"),
            QStringLiteral("「次は」を表示（同じ大きさ）")},
        260);
    m_combo5 = list(QStringLiteral("Combo5"),
        {QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
            QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")},
        260);
    m_check5 = named(new QCheckBox(bold), QStringLiteral("Check5"), bold);
    addRow(grid2, 0, QStringLiteral("「次は」表示オプション："), m_combo6);
    addRow(grid2, 1, QStringLiteral("「次は」の文字色："), m_command9[2]);
    addRow(grid2, 2, QStringLiteral("フォントオプション："), m_combo5);
    grid2->addWidget(m_check5, 3, 1);
    grid2->setColumnStretch(2, 1);
    tv->addLayout(grid2);
    v->addWidget(prefix);
    v->addStretch(1);

    auto& sign = m_store.stopName;
    qint32* const colours[3] = {&sign.backColour, &sign.nameColour, &sign.prefixColour};
    for (int i = 0; i < 3; ++i)
        connect(m_command9[i], &QPushButton::clicked, this,
            [this, i, colour = colours[i]] { pickColour(*colour, m_command9[i]); });
    connect(m_combo3, &QComboBox::currentIndexChanged, this,
        [this](int i) { m_store.stopName.font = qint16(i); });
    connect(m_combo6, &QComboBox::currentIndexChanged, this,
        [this](int i) { m_store.stopName.prefixMode = qint16(i); });
    connect(m_combo5, &QComboBox::currentIndexChanged, this,
        [this](int i) { m_store.stopName.prefixFont = qint16(i); });
    connect(
        m_check4, &QCheckBox::stateChanged, this, [this](int s) { m_store.stopName.bold = checkValue(s); });
    connect(m_check5, &QCheckBox::stateChanged, this,
        [this](int s) { m_store.stopName.prefixBold = checkValue(s); });
    return page;
}

QWidget* OptionsDialog::buildSoundPage()
{
    const QString caption
        = QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）");
    auto* page = named(frame(caption), indexed("Frame1", 4), caption);
    auto* v = column(page);

    // The sound files by their index in the text box array; index 2 has no text box.
    auto& sounds = m_store.sounds;
    auto& stepping = sounds.stepping;
    auto& pre = sounds.preAnnouncement;
    QString* const files[11] = {&sounds.routeSetting, &sounds.keys, nullptr, &pre.fixed, &pre.byFlag[0],
        &pre.byFlag[1], &pre.byFlag[2], &stepping.fixed, &stepping.byColumn[0], &stepping.byColumn[1],
        &stepping.byColumn[2]};
    for (int i = 0; i < 11; ++i) {
        QString* file = files[i];
        if (!file) continue;
        m_txtSelectSound[i] = named(new QLineEdit, indexed("txtSelectSound", i));
        m_txtSelectSound[i]->setFixedHeight(kRowHeight + 2);
        m_cmdSelectSound[i] = ellipsisButton(indexed("cmdSelectSound", i));
        connect(m_txtSelectSound[i], &QLineEdit::textEdited, this, [file](const QString& t) { *file = t; });
        connect(m_cmdSelectSound[i], &QPushButton::clicked, this,
            [this, i, file] { pickSound(*file, m_txtSelectSound[i]); });
    }
    // A sound row: caption, text box, picker.
    auto soundRow = [this](int i, const QString& caption, int captionWidth) {
        auto* r = row();
        if (!caption.isEmpty()) {
            auto* l = label(caption);
            l->setBuddy(m_txtSelectSound[i]);
            if (captionWidth > 0) l->setFixedWidth(captionWidth);
            r->addWidget(l);
        }
        r->addWidget(m_txtSelectSound[i], 1);
        r->addWidget(m_cmdSelectSound[i]);
        return r;
    };
    v->addLayout(soundRow(0, QStringLiteral("系統設定時のサウンド："), 132));
    v->addLayout(soundRow(1, QStringLiteral("リセット時のサウンド："), 132));

    auto* switches = row();
    m_option5[1] = named(new QPushButton(QStringLiteral("送り・戻し時のサウンド...")),
        QStringLiteral("Option5(1)"), QStringLiteral("送り・戻し時のサウンド..."));
    m_option5[0] = named(new QPushButton(QStringLiteral("放送前のサウンド...")), QStringLiteral("Option5(0)"),
        QStringLiteral("放送前のサウンド..."));
    auto* subGroup = new QButtonGroup(this);
    for (int i : {1, 0}) {
        m_option5[i]->setCheckable(true);
        m_option5[i]->setFixedHeight(kRowHeight + 2);
        subGroup->addButton(m_option5[i]);
        switches->addWidget(m_option5[i]);
    }
    switches->addStretch(1);
    v->addLayout(switches);

    m_soundPages = new QStackedWidget;
    const QString playMode = QStringLiteral("再生方法");
    const QString sameSound = QStringLiteral("常に右記のサウンドを鳴らす");
    // One sub-page: play mode pair, the fixed sound, the rule by value with its three sounds.
    auto subPage = [&](int frameIndex, const QString& frameCaption, std::array<QRadioButton*, 2>& mode,
                       const char* modeName, const QString& sync, const QString& async, int fixedOption,
                       int fixedSound, const QString& byValue, int firstValueSound, QWidget* valueHeader) {
        auto* f = named(frame(QString()), indexed("Frame2", frameIndex), frameCaption);
        auto* fv = column(f);
        fv->setContentsMargins(6, 2, 6, 3);
        fv->setSpacing(2);
        auto* title = label(frameCaption, true);
        fv->addWidget(title);
        auto* modeFrame = frame(playMode);
        auto* mv = new QHBoxLayout(modeFrame);
        mv->setContentsMargins(6, 0, 6, 2);
        auto* modes = new QVBoxLayout;
        modes->setSpacing(0);
        mode[0] = named(new QRadioButton(sync), indexed(modeName, 0), sync);
        mode[1] = named(new QRadioButton(async), indexed(modeName, 1), async);
        modes->addWidget(mode[0]);
        modes->addWidget(mode[1]);
        mv->addLayout(modes);
        auto* modeGroup = new QButtonGroup(f);
        modeGroup->addButton(mode[0]);
        modeGroup->addButton(mode[1]);
        fv->addWidget(modeFrame);

        auto* ruleGroup = new QButtonGroup(f);
        m_option2[fixedOption]
            = named(new QRadioButton(sameSound), indexed("Option2", fixedOption), sameSound);
        m_option2[fixedOption + 1] = named(new QRadioButton, indexed("Option2", fixedOption + 1), byValue);
        ruleGroup->addButton(m_option2[fixedOption]);
        ruleGroup->addButton(m_option2[fixedOption + 1]);
        auto* fixed = row();
        fixed->addWidget(m_option2[fixedOption]);
        fixed->addWidget(m_txtSelectSound[fixedSound], 1);
        fixed->addWidget(m_cmdSelectSound[fixedSound]);
        fv->addLayout(fixed);
        fv->addWidget(wrappedRadio(m_option2[fixedOption + 1], byValue));
        if (valueHeader) fv->addWidget(valueHeader);
        // The three sounds by value, side by side.
        auto* values = row();
        values->setSpacing(2);
        values->addSpacing(18);
        for (int k = 0; k < 3; ++k) {
            const int i = firstValueSound + k;
            auto* l = label(QStringLiteral("「%1」の場合").arg(k + 1));
            l->setBuddy(m_txtSelectSound[i]);
            values->addWidget(l);
            values->addWidget(m_txtSelectSound[i], 1);
            values->addWidget(m_cmdSelectSound[i]);
            if (k < 2) values->addSpacing(6);
        }
        fv->addLayout(values);
        fv->addStretch(1);
        return f;
    };

    // The data column of the stepping rule stands in the gap of its caption.
    auto* columnRow = new QWidget;
    auto* cr = new QHBoxLayout(columnRow);
    cr->setContentsMargins(18, 0, 0, 0);
    cr->setSpacing(4);
    m_combo1 = list(QStringLiteral("Combo1"), {}, 58);
    m_combo1->setMaxVisibleItems(12);
    auto* columnLabel = label(QStringLiteral("運賃データの"));
    columnLabel->setAccessibleName(QStringLiteral(
        "運賃データの                        　　　　　　　　　列目                     のデータが、"));
    columnLabel->setBuddy(m_combo1);
    cr->addWidget(columnLabel);
    cr->addWidget(m_combo1);
    cr->addWidget(label(QStringLiteral("列目のデータが、")));
    cr->addStretch(1);

    m_frame2[1] = subPage(1, QStringLiteral("送り・戻し時のサウンド"), m_option6, "Option6",
        QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
        QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), 0, 7,
        QStringLiteral("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
                       "（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"),
        8, columnRow);
    m_frame2[0] = subPage(0,
        QStringLiteral("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"),
        m_option7, "Option7", QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
        QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"), 2, 3,
        QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                       "（フラグの内容が1～3以外の場合はサウンドは鳴りません）"),
        4, nullptr);
    m_soundPages->addWidget(m_frame2[0]);
    m_soundPages->addWidget(m_frame2[1]);
    v->addWidget(m_soundPages, 1);
    v->addWidget(
        label(QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
                             "あらかじめご了承ください。"),
            true));

    for (int i = 0; i < 2; ++i) {
        connect(m_option5[i], &QPushButton::toggled, this, [this, i](bool on) {
            if (on) m_soundPages->setCurrentWidget(m_frame2[i]);
        });
    }
    m_option5[1]->setChecked(true);
    // Each option button and the store field it sets.
    const std::pair<QRadioButton*, qint16*> buttons[] = {
        {m_option6[0], &stepping.synchronous},
        {m_option6[1], &stepping.asynchronous},
        {m_option2[0], &stepping.useFixed},
        {m_option2[1], &stepping.useByColumn},
        {m_option7[0], &pre.synchronous},
        {m_option7[1], &pre.asynchronous},
        {m_option2[2], &pre.useFixed},
        {m_option2[3], &pre.useByFlag},
    };
    for (const auto& [button, field] : buttons) {
        connect(button, &QRadioButton::toggled, this,
            [field](bool on) { *field = on ? OptionStore::kSelected : OptionStore::kNotSelected; });
    }
    connect(m_combo1, &QComboBox::currentIndexChanged, this,
        [this](int i) { m_store.sounds.stepping.column = qint16(i); });
    return page;
}

QWidget* OptionsDialog::buildSeirikenPage()
{
    m_seirikenPage = new TicketPreviewPage(m_store, m_console);
    m_seirikenPage->setFilePicker([this](QWidget* owner, const QString& filter, const QString& title) {
        return m_pickers->fileDlg(owner, 0, filter, QString(), title);
    });
    return m_seirikenPage;
}

// --- store <-> controls -----------------------------------------------------------------------

void OptionsDialog::syncFromStore()
{
    m_syncing = true;
    setText(m_text2[0], m_store.folders.fares);
    setText(m_text2[1], m_store.folders.announcements);

    const auto& numbers = m_store.ticketNumbers;
    setCheck(m_check1, numbers.shown);
    for (int i = 0; i < 3; ++i)
        showColour(m_command5[i], numbers.colours[i]);
    setListIndex(m_combo2, numbers.scheme);
    setCheck(m_check2, numbers.zeroPadded);
    // A group may hold no selection (a short settings file): show it so.
    auto showGroup = [](std::initializer_list<std::pair<QRadioButton*, qint16>> members) {
        QButtonGroup* group = members.begin()->first->group();
        if (group) group->setExclusive(false);
        for (const auto& [button, value] : members) {
            const QSignalBlocker block(button);
            button->setChecked(OptionStore::isSelected(value));
        }
        if (group) group->setExclusive(true);
    };
    const auto& pictures = m_store.boardPictures;
    const auto& states = pictures.byState;
    showGroup({{m_option3[0], pictures.builtInForAll}, {m_option3[1], pictures.perState}});
    showGroup({{m_option3[7], states[0].builtIn}, {m_option3[6], states[0].userFile}});
    showGroup({{m_option3[3], states[1].builtIn}, {m_option3[2], states[1].userFile}});
    showGroup({{m_option3[4], states[2].builtIn}, {m_option3[5], states[2].userFile}});
    for (int i = 0; i < 3; ++i)
        setText(m_txtSelectPanel[i], pictures.files[i]);

    const auto& digitColours = m_store.digitColours;
    showColour(m_command8[0], digitColours.back);
    showColour(m_command8[1], digitColours.unlit);
    showColour(m_command8[2], digitColours.lit);
    const auto& info = m_store.infoDigits;
    setCheck(m_check3[0], info.stopOrder.shown);
    setListIndex(m_combo4[0], info.stopOrder.slot);
    setCheck(m_check3[1], info.ticketNumber.shown);
    setListIndex(m_combo4[1], info.ticketNumber.slot);
    setCheck(m_check3[2], info.route.shown);
    setListIndex(m_combo4[2], info.route.slot);
    setCheck(m_check3[3], info.column.shown);
    setListIndex(m_combo4[3], info.column.slot);
    setCheck(m_check3[4], info.countFromZero);
    setListIndex(m_combo4[4], info.dataColumn);

    const auto& sign = m_store.stopName;
    showColour(m_command9[0], sign.backColour);
    showColour(m_command9[1], sign.nameColour);
    showColour(m_command9[2], sign.prefixColour);
    setListIndex(m_combo3, sign.font);
    setCheck(m_check4, sign.bold);
    setListIndex(m_combo6, sign.prefixMode);
    setListIndex(m_combo5, sign.prefixFont);
    setCheck(m_check5, sign.prefixBold);

    const auto& sounds = m_store.sounds;
    const auto& stepping = sounds.stepping;
    const auto& pre = sounds.preAnnouncement;
    setText(m_txtSelectSound[0], sounds.routeSetting);
    setText(m_txtSelectSound[1], sounds.keys);
    setText(m_txtSelectSound[3], pre.fixed);
    for (int k = 0; k < 3; ++k)
        setText(m_txtSelectSound[4 + k], pre.byFlag[k]);
    setText(m_txtSelectSound[7], stepping.fixed);
    for (int k = 0; k < 3; ++k)
        setText(m_txtSelectSound[8 + k], stepping.byColumn[k]);
    showGroup({{m_option6[0], stepping.synchronous}, {m_option6[1], stepping.asynchronous}});
    showGroup({{m_option2[0], stepping.useFixed}, {m_option2[1], stepping.useByColumn}});
    showGroup({{m_option2[2], pre.useFixed}, {m_option2[3], pre.useByFlag}});
    showGroup({{m_option7[0], pre.synchronous}, {m_option7[1], pre.asynchronous}});
    setListIndex(m_combo1, stepping.column);

    updatePreviewDigit();
    m_syncing = false;
    applyRules();
}

void OptionsDialog::applyRules()
{
    const auto& info = m_store.infoDigits;
    m_frame3->setEnabled(m_store.ticketNumbers.shown != 0);
    m_combo4[0]->setEnabled(info.stopOrder.shown != 0);
    m_check3[4]->setEnabled(info.stopOrder.shown != 0);
    m_combo4[1]->setEnabled(info.ticketNumber.shown != 0);
    m_combo4[2]->setEnabled(info.route.shown != 0);
    m_combo4[3]->setEnabled(info.column.shown != 0);
    m_combo4[4]->setEnabled(info.column.shown != 0);
    const bool individual = !OptionStore::isSelected(m_store.boardPictures.builtInForAll);
    for (QGroupBox* f : m_frame6) {
        f->setVisible(individual);
        f->setEnabled(individual);
    }
}

void OptionsDialog::showColour(QPushButton* button, qint32 colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; }")
                              .arg(colorFromBgr(colour).name()));
}

void OptionsDialog::updatePreviewDigit()
{
    m_qDegit1->setBackColour(m_store.digitColours.back);
    m_qDegit1->setUnlitColour(m_store.digitColours.unlit);
    m_qDegit1->setLitColour(m_store.digitColours.lit);
}

// --- pickers ----------------------------------------------------------------------------------

QString OptionsDialog::GetPathString()
{
    return m_pickers->folderDlg(this, QStringLiteral("フォルダーを選択してください"));
}

bool OptionsDialog::GetBtnColor(qint32& backColour)
{
    qint32 colour = backColour;
    if (m_pickers->chooseColor(this, colour, m_store.customColours) == 0) return false;
    backColour = colour;
    return true;
}

void OptionsDialog::pickColour(qint32& field, QPushButton* button)
{
    if (GetBtnColor(field)) showColour(button, field);
}

void OptionsDialog::pickFolder(QString& folder, QLineEdit* textBox)
{
    const QString path = GetPathString();
    if (path.isEmpty()) return;
    folder = path;
    setText(textBox, path);
}

void OptionsDialog::pickSound(QString& file, QLineEdit* textBox)
{
    const QString filter = windowsFilter({QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav"),
        QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")});
    const QString path = m_pickers->fileDlg(this, 0, filter, QString(), QStringLiteral("サウンドの選択"));
    if (path.isEmpty()) return;
    file = path;
    setText(textBox, path);
}

void OptionsDialog::pickPanel(int i)
{
    const QString filter = windowsFilter(
        {QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp"), QStringLiteral("GIF画像(*.gif)"),
            QStringLiteral("*.gif"), QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")});
    const QString path = m_pickers->fileDlg(this, 0, filter, QString(), QStringLiteral("パネル画像の選択"));
    if (path.isEmpty()) return;
    m_store.boardPictures.files[i] = path;
    setText(m_txtSelectPanel[i], path);
}

// --- exchange and applying --------------------------------------------------------------------

void OptionsDialog::GetOptionInfo(OptionRecords& records)
{
    ::GetOptionInfo(m_store, records);
}

void OptionsDialog::SetOptionInfo(const OptionRecords& records)
{
    ::SetOptionInfo(m_store, records, m_backlight, [this](const QString& path) { SetPlgin(path); });
}

qint32 OptionsDialog::SetPlgin(const QString& path)
{
    return m_seirikenPage ? m_seirikenPage->loadPlugin(path) : 0;
}

void OptionsDialog::applyOptions()
{
    m_applier.apply();
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        syncFromStore();
        if (m_seirikenPage) m_seirikenPage->syncFromStore();
    }
    QDialog::showEvent(event);
}

void OptionsDialog::closeEvent(QCloseEvent* event)
{
    // No close box: the window system's close request is refused; OK is the only exit.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
