/*
 * Holds the company list and a scrollable ticket preview with a copy menu. The image lives in
 * m_preview: refresh brings it into the label, so a change there is seen only after that call,
 * while copyPreview reads the image directly and does not depend on what the label shows. The
 * event filter serves both child widgets, keeping keys for the company list and opening the menu
 * on the preview.
 */
#include "console/TicketDrawer.h"

#include "console/ConsoleLayout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>

namespace {

constexpr int kDefaultPreviewWidth = 230;
constexpr int kDefaultPreviewHeight = 200;

} // namespace

TicketDrawer::TicketDrawer(ticket::PluginCache& plugins, QWidget* parent)
    : QWidget(parent)
    , m_preview(plugins)
{
    consolelayout::place(this, QStringLiteral("ticketDrawer"));
    consolelayout::place(new QLabel(this), QStringLiteral("Label4"));
    m_companyList = consolelayout::place(new QComboBox(this), QStringLiteral("Combo1"));
    m_companyList->view()->setAccessibleName(QStringLiteral("会社の一覧"));
    m_companyList->view()->setAccessibleDescription(QStringLiteral("整理券に印刷する会社を選びます"));
    m_companyList->installEventFilter(this);

    // The box takes the plug-in's size; a ticket taller or wider than the drawer scrolls.
    auto* view = consolelayout::place(new QScrollArea(this), QStringLiteral("previewView"));
    // Leaves the label at the size refresh gives it; a resizable view would stretch it to the
    // viewport and defeat scrolling.
    view->setWidgetResizable(false);
    view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    m_previewBox = consolelayout::place(new QLabel, QStringLiteral("picSeirikenPrev"));
    m_previewBox->setAccessibleDescription(
        QStringLiteral("整理券プレビューで印刷される整理券。右クリックでコピーできます"));
    m_previewBox->installEventFilter(this);
    view->setWidget(m_previewBox);
    m_preview.setSize(kDefaultPreviewWidth, kDefaultPreviewHeight);

    m_previewMenu = new QMenu(this);
    m_previewMenu->setObjectName(QStringLiteral("MnuHide"));
    QAction* copy = m_previewMenu->addAction(QStringLiteral("コピー(&C)"));
    copy->setObjectName(QStringLiteral("MnuHideCopy"));
    connect(copy, &QAction::triggered, this, &TicketDrawer::copyPreview);
}

void TicketDrawer::refresh()
{
    const QImage& image = m_preview.image();
    // The scroll area does not follow the pixmap's size, so the label is resized by hand when the
    // image's size differs.
    if (m_previewBox->size() != image.size()) m_previewBox->resize(image.size());
    m_previewBox->setPixmap(QPixmap::fromImage(image));
    m_previewBox->update();
}

void TicketDrawer::copyPreview()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(m_preview.image());
}

bool TicketDrawer::eventFilter(QObject* watched, QEvent* event)
{
    // The focused company list takes every key itself (its arrows, pages, type-ahead).
    if (watched == m_companyList && event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary key press to the list
        // instead of firing a shortcut bound to it.
        event->accept();
        return true;
    }
    if (watched == m_previewBox && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            m_previewMenu->popup(me->globalPosition().toPoint());
            // The right press ends here; other buttons go on to the label as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
