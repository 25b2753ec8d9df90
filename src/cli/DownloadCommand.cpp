/*
 * Runs the download command. It prepares the state as the albums command does, fetches the album
 * list, turns --pick into album indices, runs the download pass with a progress meter, and then
 * prints a summary, the end notes and the failed picture addresses before returning an exit
 * status. The list run and the pass run each leave a report, and the two are merged, so problems
 * met while listing count for the whole command. DownloadState is set only after the rows are
 * checked, which makes Ctrl-C stop the pass from then on.
 */
#include "DownloadCommand.h"

#include "AlbumsCommand.h"
#include "ProgressMeter.h"
#include "TerminalPort.h"
#include "commands/Download.h"
#include "commands/RunMessages.h"
#include "session/VantrelState.h"
#include "text/Translate.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

// With 5 albums, "3,1-2,2" gives index 2, then 0 and 1, skips the repeated 1, and sorts to
// {0,1,2}. "5-3", "0", "1-2-3" and "6" all return false. Text made only of commas yields an empty
// list and also returns false.
bool ParseRows(const QString& rows, int albumCount, QList<int>* albums) {
    albums->clear();
    for (const QString& part : rows.split(u',', Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(u'-');
        bool okFirst = false, okLast = true;
        const int first = range.value(0).toInt(&okFirst);
        const int last = range.size() == 2 ? range[1].toInt(&okLast) : first;
        if (range.size() > 2 || !okFirst || !okLast || first < 1 || last < first || last > albumCount)
            return false;
        for (int row = first; row <= last; ++row) {
            if (!albums->contains(row - 1))
                albums->append(row - 1);
        }
    }
    std::sort(albums->begin(), albums->end()); // grid order
    return !albums->isEmpty();
}

namespace {

// The failed pictures' addresses: listed on standard error, and one a line in the file asked for.
bool ListFailedPictures(const QStringList& failed, const QString& failedFile, TerminalPort& port) {
    // Every failed address goes to the port, whether or not a file was asked for.
    for (const QString& address : failed)
        port.Say(QStringLiteral("failed: ") + address);
    if (failedFile.isEmpty())
        return true;
    QFile file(failedFile);
    // Truncate makes the file hold only this run's failures; an open or flush failure returns
    // false so the caller can show a message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& address : failed)
        file.write(address.toUtf8() + '\n');
    return file.flush();
}

} // namespace

int RunDownloadCommand(const QString& programDir, const QString& address, const CommandLine& line, Verbosity verbosity) {
    VantrelState state;
    PrepareCommandLineState(state, programDir, line);
    QString savePath = line.savePath;
    // The save path falls back from --save-path to the first recent save path in the settings,
    // then to the working directory. A given path is made absolute.
    if (savePath.isEmpty())
        savePath = RecentEntry(state.Settings.Copy(), RECENT_SAVE_PATHS, 0);
    if (savePath.isEmpty())
        savePath = QDir::currentPath(); // as download tools do; the same as the program directory unless installed
    else
        savePath = QDir(savePath).absolutePath();
    TerminalPort port(address, savePath, verbosity);
    const bool listed = FetchListForCommandLine(state, port);
    // A download is a list run, then a pass run: what the list met counts for the whole command.
    const std::shared_ptr<RunReport> listReport = state.Report.Get();
    if (!listed) {
        for (const QString& note : EndNotes(*listReport))
            port.Say(note);
        // With nothing listed there is no pass: only the list's notes and its exit status, with
        // found set to false.
        return ExitStatusOf(*listReport, false, 0, StopSignalled());
    }
    QList<int> picked;
    // Without --pick every row is taken, indices 0 to count-1.
    if (!line.pickGiven) {
        for (int i = 0; i < state.Albums.size(); ++i)
            picked << i;
    } else if (!ParseRows(line.pick, state.Albums.size(), &picked)) {
        QTextStream(stderr) << "vantrel-cli: --pick " << line.pick << ": rows as 1,3,5-7, from 1 to " << state.Albums.size() << '\n'
                            << UsageLine(QStringLiteral("download")) << '\n';
        // A bad --pick is a usage error even though the list fetch has already run.
        return kExitUsage;
    }
    state.DownloadState = 1; // from here a Ctrl-C asks the pass to stop
    // A Ctrl-C during listing left DownloadState at 0 and stopped nothing in the pass, so the
    // check is made here, and the state is reset before leaving.
    if (StopSignalled()) {
        state.DownloadState = 0;
        return kExitStopped;
    }
    port.Say(Ui::tr("保存到 %1").arg(savePath));
    port.SetSelection(picked);
    // The meter reads the tally through this lambda, which holds the state by reference.
    port.StartMeter([&state] { return state.Tally->Snapshot(); });
    const int pictures = RunDownloadPass(state, port);
    port.FinishLine();
    const DownloadTallySnapshot tally = state.Tally->Snapshot();
    RunReport report;
    report.Include(*listReport);
    report.Include(*state.Report);
    // A block outranks a stop, and a stop outranks done.
    const QString ending = report.Block() != BlockKind::None ? QStringLiteral("blocked")
                           : StopSignalled()                  ? QStringLiteral("stopped")
                                                              : QStringLiteral("done");
    port.Say(SummaryLine(tally, pictures, ending));
    for (const QString& note : EndNotes(report))
        port.Say(note);
    const QStringList failed = report.FailedPictures();
    if (!ListFailedPictures(failed, line.failedFile, port))
        port.MessageBox(Ui::tr("无法写入 %1").arg(line.failedFile), QString(), MessageButtons::Ok);
    // Found: pictures saved (or listed for a download manager), or everything skipped by the history
    // or the size rules.
    const bool listOnly = state.Settings.SaveSet(state.CurrentSite()).wFlags & SAVE_THUNDER_LIST_ONLY;
    // In list-only mode nothing is saved, so any picture found counts as found.
    const bool found = tally.saved > 0 || tally.sizeSkipped > 0 || tally.historyAlbums > 0 || (listOnly && pictures > 0);
    return ExitStatusOf(report, found, tally.failed, StopSignalled());
}
