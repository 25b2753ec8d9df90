#include "DownloadCommand.h"

#include "AlbumsCommand.h"
#include "ProgressMeter.h"
#include "TerminalPort.h"
#include "commands/Download.h"
#include "session/VantrelState.h"

#include <QDir>
#include <QTextStream>

bool ParseRows(const QString& rows, int albumCount, QList<int>* albums) {
    albums->clear();
    for (const QString& part : rows.split(u',', Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(u'-');
        bool okFirst = false, okLast = true;
        const int first = range.value(0).toInt(&okFirst);
        const int last = range.size() == 2 ? range[1].toInt(&okLast) : first;
        if (range.size() > 2 || !okFirst || !okLast || first < 1 || last < first)
            return false;
        for (int row = first; row <= std::min(last, albumCount); ++row) {
            if (!albums->contains(row - 1))
                albums->append(row - 1);
        }
    }
    std::sort(albums->begin(), albums->end()); // grid order
    return true;
}

int RunDownloadCommand(const QString& programDir, const QString& address, const QString& rows, QString savePath,
                       Verbosity verbosity) {
    VantrelState state;
    PrepareCommandLineState(state, programDir);
    if (savePath.isEmpty())
        savePath = RecentEntry(state.Settings.Copy(), RECENT_SAVE_PATHS, 0);
    if (savePath.isEmpty())
        savePath = QDir::currentPath(); // as download tools do; the same as the program directory unless installed
    else
        savePath = QDir(savePath).absolutePath();
    TerminalPort port(address, savePath, verbosity);
    if (!FetchListForCommandLine(state, port))
        return 1;
    QList<int> picked;
    if (rows.isEmpty()) {
        for (int i = 0; i < state.Albums.size(); ++i)
            picked << i;
    } else if (!ParseRows(rows, state.Albums.size(), &picked)) {
        QTextStream(stderr) << "vantrel-cli: --pick " << rows << ": rows as 1,3,5-7\n";
        return 2;
    }
    port.SetSelection(picked);
    state.DownloadState = 1;
    port.StartMeter(state.Tally);
    const int pictures = RunDownloadPass(state, port);
    port.FinishLine();
    port.Say(SummaryLine(state.Tally->Snapshot(), pictures));
    return pictures > 0 ? 0 : 1;
}
