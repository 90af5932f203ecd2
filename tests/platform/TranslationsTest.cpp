// Qt's standard texts after the program's translation set-up: Japanese whatever the locale.
#include "platform/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A button's caption without its mnemonic: "はい(&Y)" -> "はい(Y)".
QString plain(const QAbstractButton* button)
{
    return button->text().remove(QLatin1Char('&'));
}

TEST(Translations, StandardButtonsReadJapanese)
{
    // The English system locale of a test machine must not matter.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(translations::installJapanese(*QCoreApplication::instance()));

    QMessageBox box(QMessageBox::Question, QStringLiteral("ミモザの終了確認"),
        QStringLiteral("ミモザを終了しますか？"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(plain(box.button(QMessageBox::Yes)).startsWith(QStringLiteral("はい")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(plain(box.button(QMessageBox::No)).startsWith(QStringLiteral("いいえ")))
        << box.button(QMessageBox::No)->text().toStdString();

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(plain(buttons.button(QDialogButtonBox::Cancel)).startsWith(QStringLiteral("キャンセル")))
        << buttons.button(QDialogButtonBox::Cancel)->text().toStdString();
}

} // namespace
