/*
 * Builds the digit lists in one array, route lists first and section lists after them, and turns
 * their selections into row numbers or digit strings. The selection inside each list widget is the
 * only state: chosenRow and the text methods read it afresh on each call, and showChosenRow writes
 * it. A selection change leaves as listChanged with the list's index, except when showChosenRow
 * made it.
 */
#include "console/DigitListFrame.h"

#include "console/ConsoleLayout.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Section lists count from 0 again: index 4 gives List2(4), index 5 gives List3(0).
QString listName(int index)
{
    return index < DigitListFrame::kRouteLists
        ? QStringLiteral("List2(%1)").arg(index)
        : QStringLiteral("List3(%1)").arg(index - DigitListFrame::kRouteLists);
}

// One digit list: 0 to 9, all ten in sight (12 px rows in a 122 px list).
QListWidget* makeList(QWidget* frame, int index)
{
    auto* list = consolelayout::place(new QListWidget(frame), listName(index));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int d = 0; d <= 9; ++d)
        list->addItem(QString::number(d));
    list->setUniformItemSizes(true);
    for (int d = 0; d <= 9; ++d) {
        list->item(d)->setTextAlignment(Qt::AlignCenter);
        list->item(d)->setSizeHint(QSize(12, 12));
    }
    return list;
}

QString chosenDigits(const QListWidget* const* lists, int count)
{
    QString digits;
    for (int i = 0; i < count; ++i) {
        // A list with nothing chosen adds no character and leaves no gap, so 1, none, 3 reads
        // "13".
        if (!lists[i]->selectedItems().isEmpty()) digits += lists[i]->selectedItems().first()->text();
    }
    return digits;
}

} // namespace

DigitListFrame::DigitListFrame(QWidget* parent)
    : SwitchableFrame(QString(), parent)
{
    consolelayout::place(this, QStringLiteral("Frame1(0)"));
    consolelayout::place(new QLabel(this), QStringLiteral("系　統"));
    consolelayout::place(new QLabel(this), QStringLiteral("区間"));
    for (int i = 0; i < kLists; ++i) {
        m_lists[i] = makeList(this, i);
        connect(m_lists[i], &QListWidget::itemSelectionChanged, this, [this, i] { emit listChanged(i); });
    }
    m_reset = consolelayout::place(new QPushButton(this), QStringLiteral("Command1(0)"));
}

int DigitListFrame::chosenRow(int index) const
{
    const QListWidget* list = m_lists.at(index);
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void DigitListFrame::showChosenRow(int index, int row)
{
    QListWidget* list = m_lists.at(index);
    if (chosenRow(index) == row) return;
    // Without the block, clearing and selecting would each emit listChanged as if the operator had
    // chosen.
    const QSignalBlocker block(list);
    list->clearSelection();
    // The row must be one of 0 to 9, since item() returns null past the end.
    if (row >= 0) list->item(row)->setSelected(true);
}

QString DigitListFrame::routeText() const
{
    return chosenDigits(m_lists.data(), kRouteLists);
}

QString DigitListFrame::sectionText() const
{
    return chosenDigits(m_lists.data() + kRouteLists, kLists - kRouteLists);
}
