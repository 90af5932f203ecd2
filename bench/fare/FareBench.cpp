// Reading a full fare file, showRow over every stop of a route with do-nothing ports, and the
// console's route list scanning a fare folder of full routes.
#include "fare/FareOperation.h"
#include "fare/FarePorts.h"
#include "fare/RouteCatalogue.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Wait.h"
#include "settings/OptionStore.h"
#include "sound/SoundPorts.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Fills every row a fare table can hold, with a distinct name in each. The vector counts from 0,
// but setFare counts its fares from 1.
std::vector<FareRow> fullRoute()
{
    std::vector<FareRow> rows(FareTable::kRows);
    for (int i = 0; i < FareTable::kRows; ++i) {
        rows[std::size_t(i)].stopName = QStringLiteral("市立中央病院前%1番のりば").arg(i);
        // Three rows in a run share a ticket number: indexes 0 to 2 get 1, indexes 3 to 5 get 2.
        rows[std::size_t(i)].ticketNumber = qint16(i / 3 + 1);
        for (int k = 1; k <= FareRow::kFares; ++k)
            rows[std::size_t(i)].setFare(k, qint16(160 + 10 * ((i + k) % 40)));
    }
    return rows;
}

// Draws nothing, but passes the values to DoNotOptimize so that the work of preparing them is not
// removed. The prefix mode is the one thing it remembers: what is set is what is read back.
struct NullPanel : IFareBoard {
    void setFareValue(int, const QVariant& v) override { benchmark::DoNotOptimize(v); }
    void resetFareWindow(int, bool) override { }
    qint16 prefixMode() const override { return mode; }
    void setPrefixMode(qint16 m) override { mode = m; }
    void setStopName(const QString& name) override { benchmark::DoNotOptimize(name.size()); }
    qint16 mode = 0;
};
// Answers yes to late night, which puts the late-night fare into the measured work.
struct NullConsole : IConsolePort {
    void enableSteppingControls() override { }
    bool lateNight() const override { return true; }
    qint16 companyIndex() const override { return 0; }
};
struct NullTicket : ITicketPort {
    void clearPreview() override { }
    void drawTicket(const QString&, const QByteArray& c, const QByteArray&, const QByteArray&, qint32, qint16,
        qint16, qint16) override
    {
        benchmark::DoNotOptimize(c.size());
    }
    void refreshPreview() override { }
};
struct NullSound : ISoundPlayer {
    void play(const QString&, SoundChannel, Playback) override { }
    void closeAll() override { }
    void stop(SoundChannel) override { }
};
struct NullAnnouncements : IAnnouncementLoader {
    void loadAnnouncements(const QString&, const QString&) override { }
};
// Answers at once as a user who declines would: no, cancel, or an empty result. Nothing can stop
// the benchmark to wait for input.
struct NullDialogs : IDialogs {
    using IDialogs::message;
    void message(QWidget*, Icon, const QString&, const QString&) override { }
    bool ask(QWidget*, const QString&, const QString&, bool) override { return false; }
    SaveAnswer askSave(QWidget*, const QString&, const QString&) override { return SaveAnswer::Cancel; }
    std::optional<int> askNumber(QWidget*, const QString&, const QString&, int, int, int, int) override
    {
        return std::nullopt;
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    qint32 chooseColour(QWidget*, qint32&, std::array<qint32, 17>&) override { return 0; }
    QString chooseFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    qint32 chooseDate(QWidget*, DateRecord&) override { return 0; }
    void openFolder(const QString&) override { }
};
// Sleeping returns immediately, so pauses asked for through this port add nothing to the measured
// time.
struct NullWait : IWait {
    void processEvents() override { }
    void sleep(int) override { }
    bool isRunning() const override { return false; }
};

void BM_ReadFareFile301(benchmark::State& state)
{
    QTemporaryDir dir;
    QString error;
    // The fixture is written before the loop. After SkipWithError the function has to return,
    // since the timing loop must not be entered.
    if (!writeFareFile(dir.path() + QStringLiteral("/1.hy3"), fullRoute(), &error)) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    // The folder is handed over with its closing slash, while the number 1 goes separately,
    // matching the 1.hy3 written above.
    const QString folder = dir.path() + u'/';
    FareTable table;
    for (auto _ : state) {
        // One table is reused for all passes, so its construction is not measured.
        const FareFileResult r = readFareFile(folder, QStringLiteral("1"), 1, table);
        benchmark::DoNotOptimize(r.count);
    }
}
BENCHMARK(BM_ReadFareFile301)->Unit(benchmark::kMicrosecond);

// The route list's scan of a folder of state.range(0) routes of 301 stops each (what opening
// the console's 系統一覧 menu costs).
void BM_ScanRouteFolder(benchmark::State& state)
{
    QTemporaryDir dir;
    QString error;
    const std::vector<FareRow> rows = fullRoute();
    // Writes 1.hy3, 2.hy3 and so on up to the benchmark's argument. All hold the same rows, so the
    // files differ only in name and the time can be compared by the number of files.
    for (int r = 1; r <= state.range(0); ++r) {
        if (!writeFareFile(dir.filePath(QStringLiteral("%1.hy3").arg(r)), rows, &error)) {
            state.SkipWithError("cannot write the fixture");
            return;
        }
    }
    for (auto _ : state) {
        const std::vector<RouteSummary> routes = RouteCatalogue::scan(dir.path());
        benchmark::DoNotOptimize(routes.size());
    }
}
BENCHMARK(BM_ScanRouteFolder)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every option that adds work is on: late-night fare, the four information numbers, the ticket.
void BM_ShowRowWholeRoute(benchmark::State& state)
{
    FareTable table;
    const std::vector<FareRow> rows = fullRoute();
    // Table rows count from 1 and the vector from 0, so rows[0] goes into row 1.
    for (std::size_t i = 0; i < rows.size(); ++i)
        table.row(int(i) + 1) = rows[i];
    RouteState route {QStringLiteral("00012"), 1, qint16(FareTable::kRows), 0};
    OptionStore opts;
    auto& info = opts.infoDigits;
    constexpr auto on = OptionValues::Check::Checked;
    info.stopOrder = {on, 0};
    info.ticketNumber = {on, 1};
    info.route = {on, 2};
    info.column = {on, 3};
    info.dataColumn = 20;
    opts.ticketPreview.enabled = on;
    opts.stopName.prefixMode = OptionValues::PrefixMode::SmallHa;
    // The ports are declared before the operation that is given them. Locals are destroyed in
    // reverse order, so they outlive it; keep them above it.
    NullPanel panel;
    NullConsole console;
    NullTicket ticket;
    NullSound sound;
    NullAnnouncements announcer;
    NullDialogs dialogs;
    NullWait wait;
    // The clock is the real one, unlike the other ports, so any reading of the time is part of the
    // cost.
    SystemClock clock;
    FareOperation op(table, route, opts, {panel, console, ticket, sound, announcer, dialogs, wait, clock});
    for (auto _ : state) {
        // One pass shows rows 1 to kRows inclusive, matching the table's numbering. The reported
        // time is therefore for the whole route, not for one stop.
        for (int n = 1; n <= FareTable::kRows; ++n)
            op.showRow(qint16(n));
    }
    // Counts each row as an item, so the items per second are stops shown per second.
    state.SetItemsProcessed(state.iterations() * FareTable::kRows);
}
BENCHMARK(BM_ShowRowWholeRoute)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
