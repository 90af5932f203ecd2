#include "DemoSettings.h"

#include "DigitDesign.h"
#include "DigitProperties.h"
#include "OptionExchange.h"
#include "OptionStore.h"

#include <QDir>
#include <QFileInfo>

namespace demosettings {

namespace {

QString under(const QDir& root, const char* relative)
{
    return QDir::toNativeSeparators(QDir::cleanPath(root.absoluteFilePath(QString::fromLatin1(relative))));
}

// Selects button i of an option group given by its members.
template <std::size_t N> void select(std::array<qint16, N>& group, std::initializer_list<int> members, int i)
{
    for (int m : members)
        group[m] = OptionStore::kNotSelected;
    group[i] = OptionStore::kSelected;
}

} // namespace

SettingsImage demoSettings(const QString& samplesDir, const QDate& today)
{
    const QDir root(QFileInfo(samplesDir).absoluteFilePath());

    // A fresh program's options: the store's defaults, then what the options dialog sets when it
    // is created (the first item of each list selected, today as the fixed date).
    OptionStore store;
    store.Combo2 = 0;
    store.Combo3 = 0;
    store.Combo5 = 0;
    store.Combo6 = 0;
    store.Combo1 = 0;
    store.Combo4 = {0, 0, 0, 0, 0};
    store.Label10 = today.toString(QStringLiteral("yyyy/MM/dd"));

    // Data folders.
    store.Text2[0] = under(root, files::kFares);
    store.Text2[1] = under(root, files::kTape);

    // Panels set individually: OFF built in, ON1 and ON2 the backlit pictures.
    select(store.Option3, {0, 1}, 1);
    select(store.Option3, {7, 6}, 7);
    select(store.Option3, {3, 2}, 2);
    select(store.Option3, {4, 5}, 5);
    store.txtSelectPanel[1] = under(root, files::kPanelOn1);
    store.txtSelectPanel[2] = under(root, files::kPanelOn2);

    // The sign: "次は" before the name (the small は).
    store.Combo6 = 1;

    // Sounds: route setting, keys, a chime at every step (the fares change while it rings),
    // a pre-announcement sound chosen by the announcement's flag, played before the voice.
    store.txtSelectSound[0] = under(root, files::kRouteSound);
    store.txtSelectSound[1] = under(root, files::kKeySound);
    select(store.Option2, {0, 1}, 0);
    store.txtSelectSound[7] = under(root, files::kChime);
    select(store.Option6, {0, 1}, 1);
    select(store.Option2, {2, 3}, 3);
    store.txtSelectSound[3] = under(root, files::kMelody);
    for (int flag = 0; flag < 3; ++flag)
        store.txtSelectSound[4 + flag] = under(root, files::kAnnounce[flag]);
    select(store.Option7, {0, 1}, 0);

    // Ticket preview with the full sample plug-in, dated at each print.
    store.chkUseSeiriPrev = 1;
    store.txtSeiriPlgDir = under(root, files::kPlugin);
    select(store.Option4, {0, 1, 2}, 0);

    SettingsImage image;
    GetOptionInfo(store, image.options);

    // The console: keypad in front (the lists sent to the back), the preview drawer open.
    image.ctrlData.HiddenFrame = 0;
    image.ctrlData.HScroll0 = kScrollSpeed;
    image.ctrlData.HScroll1 = kScrollInterval;
    image.ctrlData.Check2 = 0;
    image.ctrlData.Check4 = 1;
    image.ctrlData.Left = kConsoleLeft;
    image.ctrlData.Top = kConsoleTop;
    image.form.Left = kFormLeft;
    image.form.Top = kFormTop;
    image.custColors = store.CustColors;

    // The fare windows keep their design modes.
    const PropertyBag design = digits::fareWindowDesign();
    const digits::Properties plain = digits::Properties::defaults();
    DigitModeEntry entry;
    entry.Shift = design.read(QStringLiteral("shift"), plain.Shift).value<qint16>();
    entry.zeroMode = design.read(QStringLiteral("zeromode"), plain.zeroMode).value<qint16>();
    entry.fillZero = design.read(QStringLiteral("fillzero"), plain.fillZero).value<qint16>();
    image.digitModes.fill(entry);
    return image;
}

QStringList missingFiles(const QString& samplesDir)
{
    const QDir root(QFileInfo(samplesDir).absoluteFilePath());
    QStringList missing;
    auto need = [&](const char* relative, bool folder) {
        const QFileInfo info(root.absoluteFilePath(QString::fromLatin1(relative)));
        if (folder ? !info.isDir() : !info.isFile()) missing.append(QString::fromLatin1(relative));
    };
    need(files::kFares, true);
    need(files::kTape, true);
    for (const char* f : {files::kRouteSound, files::kKeySound, files::kChime, files::kMelody,
             files::kPanelOn1, files::kPanelOn2, files::kPlugin})
        need(f, false);
    for (const auto& f : files::kAnnounce)
        need(f, false);
    return missing;
}

} // namespace demosettings
