#pragma once
// Qt's own texts in Japanese: the standard buttons (はい, いいえ, キャンセル), the file, colour
// and font dialogs and the command line's help speak Japanese whatever the system's locale,
// as the rest of the program does.

class QCoreApplication;

namespace translations {

// Installs Qt's Japanese translation (qtbase_ja from Qt's translations folder) on app, owned by
// app. False when the translation is not installed (the standard texts then stay English).
bool installJapanese(QCoreApplication& app);

} // namespace translations
