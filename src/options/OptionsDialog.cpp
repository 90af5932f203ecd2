#include "options/OptionsDialog.h"

#include "options/BoardPage.h"
#include "options/DataFoldersPage.h"
#include "options/DigitsPage.h"
#include "options/PageControls.h"
#include "options/SoundsPage.h"
#include "options/StopNamePage.h"
#include "options/TicketPreviewPage.h"
#include "platform/Clock.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/ProgramInfo.h"
#include "settings/OptionStore.h"
#include "widgets/AccessibleInterfaces.h"
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>

using namespace optionpage;

namespace {

// The page buttons are 1250 x 833 twips, a little wider here so their two-line captions fit.
constexpr int kPageButtonWidth = 94;
constexpr int kPageButtonHeight = 55;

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

} // namespace

OptionsDialog::OptionsDialog(OptionStore& store, TicketPluginSelection& plugin, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_store(store)
    , m_plugin(plugin)
    , m_pickers(store, this)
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

    // The pages are built without a parent and then put in the stack one by one, each followed
    // by its page button: the tab order runs through a page's controls, then its button.
    // The pages' shown values and choices are told through the program's own interfaces.
    accessiblevalue::installInterfaces();
    // The store is kept as it is while the pages are made (it may hold what the settings file
    // gave): nothing a page does while it is built may change it.
    const OptionValues kept = m_store.values();
    m_pageStack = new QStackedWidget(this);
    m_pageStack->setGeometry(kPageButtonWidth + 8, 4, kPageWidth, kPageHeight);
    m_dataFoldersPage = new DataFoldersPage(m_store, m_pickers);
    m_boardPage = new BoardPage(m_store, m_pickers);
    m_digitsPage = new DigitsPage(m_store, m_pickers);
    m_stopNamePage = new StopNamePage(m_store, m_pickers);
    m_soundsPage = new SoundsPage(m_store, m_pickers);
    m_ticketPreviewPage = new TicketPreviewPage(m_store, m_plugin, m_pickers);
    m_pages
        = {m_dataFoldersPage, m_boardPage, m_digitsPage, m_stopNamePage, m_soundsPage, m_ticketPreviewPage};
    addPages();

    // The pages show the store again now that they are in the dialog: a list disabled while
    // its page had no parent would leave its pop-up enabled.
    m_store.values() = kept;
    syncPagesFromStore();
}

void OptionsDialog::setStartValues(OptionStore& store, const IClock& clock)
{
    store.ticketPreview.fixedDate = TicketPreviewPage::todayCaption(clock);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::addPages()
{
    static const char16_t* const buttonCaptions[kPageCount] = {
        u"運賃データと　放送用データ",
        u"パネルと整理券番号表示",
        u"デジタル部品と情報用数字",
        u"停名の設定",
        u"サウンド",
        u"　　整理券　　　プレビュー",
    };
    auto* pageGroup = new QButtonGroup(this);
    for (int i = 0; i < kPageCount; ++i) {
        m_pages[i]->setFixedSize(kPageWidth, kPageHeight);
        m_pageStack->addWidget(m_pages[i]);
        const QString caption = QString::fromUtf16(buttonCaptions[i]);
        auto* b = named(new QPushButton(pageButtonText(caption), this), indexed("Option1", i), caption,
            QStringLiteral("このページを表示します"));
        b->setCheckable(true);
        b->setGeometry(6, 4 + i * (kPageButtonHeight + 1), kPageButtonWidth, kPageButtonHeight);
        pageGroup->addButton(b, i);
        m_pageButtons[i] = b;
        connect(b, &QPushButton::toggled, this, [this, i](bool on) {
            if (on) m_pageStack->setCurrentIndex(i);
        });
    }
    m_pageButtons[0]->setChecked(true);
    // One choice of six pages: the arrow keys move in it, a screen reader hears radio buttons.
    radiogroup::make({m_pageButtons.begin(), m_pageButtons.end()});

    m_okButton = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Command4"),
        QStringLiteral("OK"), QStringLiteral("設定を運賃表示器に当てはめて、この画面を閉じます"));
    m_okButton->setGeometry(width() - 96, height() - 32, 88, 26);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        // The store changed as a whole: its users (the board) take the new values now.
        emit m_store.changed();
        accept();
    });
}

void OptionsDialog::setPickers(IDialogs* pickers)
{
    m_pickers.setPickers(pickers);
}

void OptionsDialog::syncPagesFromStore()
{
    m_dataFoldersPage->syncFromStore();
    m_boardPage->syncFromStore();
    m_digitsPage->syncFromStore();
    m_stopNamePage->syncFromStore();
    m_soundsPage->syncFromStore();
    m_ticketPreviewPage->syncFromStore();
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) syncPagesFromStore();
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
