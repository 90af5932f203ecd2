/*
 * Builds a modal information box on the stack, runs it and returns once it is closed. The bytes
 * are decoded and their line ends cleaned first, because the same string then serves as the
 * label's text and as the value told to assistive technology. The widgets belong to the box and go
 * with it.
 */
#include "widgets/VersionBox.h"

#include "platform/AccessibleValue.h"
#include "platform/Cp932.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

qint32 showVersionBox(QWidget* owner, const QByteArray& textCp932)
{
    QDialog box(owner);
    box.setObjectName(QStringLiteral("dlg110"));
    box.setWindowTitle(QStringLiteral("バージョン情報"));
    box.setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setModal(true);

    // The caller's lines end with CR LF; a label wants plain line feeds.
    QString text = cp932::decode(textCp932);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Trailing line ends would show as blank lines above the button: "A\r\nB\r\n" ends up as
    // "A\nB".
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);

    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("versionText"));
    // Keeps a text holding tags from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAccessibleName(QStringLiteral("バージョン情報"));
    label->setAccessibleDescription(QStringLiteral("このプログラムの機種とバージョン"));
    accessiblevalue::set(label, text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription(QStringLiteral("この画面を閉じます"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(label, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Holds the box at the size its contents ask for, so a longer text makes a larger box.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The result is not looked at: closing by the title bar or Escape returns 1 just as OK does.
    box.exec();
    return 1;
}
