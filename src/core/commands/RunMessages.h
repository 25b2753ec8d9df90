// What a run tells the user when it could not do its work, in the program's language, and the exit
// status the command line gives each outcome.
#pragma once

#include <QString>
#include <QStringList>

class RunReport;

QString NoNetworkMessage(const QString& address);
QString CertificateMessage(const QString& address);
QString NotMarketplaceMessage();
QString TooLargePageMessage(const QString& address);
QString GoneItemsMessage(const QStringList& addresses);
// For a front end without a login browser: what the site asks and where to do it.
QString BlockedElsewhereMessage(bool signIn, const QString& address);

// The exit statuses of vantrel-cli, by outcome. When several apply, the first of usage, save path,
// blocked, no network, stopped, failed pages or pictures, nothing found wins.
enum ExitStatus : int {
    kExitDone = 0,
    kExitNothing = 1,
    kExitUsage = 2,
    kExitBlocked = 3,
    kExitPicturesFailed = 4,
    kExitNoNetwork = 5,
    kExitSavePath = 6,
    kExitStopped = 130,
};

// The status of a run from its report: found (albums, or pictures saved or skipped by the rules),
// failed pictures, and whether the user stopped it. No network only when nothing of the run could be
// reached; a page that failed beside others that answered is a failure (4).
int ExitStatusOf(const RunReport& report, bool found, int failedPictures, bool stopped);

// The lines that name, at a run's end, the pages that could not be read and the items gone.
QStringList EndNotes(const RunReport& report);
