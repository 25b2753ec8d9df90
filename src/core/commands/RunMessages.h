// What a run tells the user when it could not do its work, in the program's language, and the exit
// status the command line gives each outcome.
#pragma once

#include <QString>
#include <QStringList>

class RunReport;

QString NoNetworkMessage(const QString& address);
QString NotMarketplaceMessage();
QString TooLargePageMessage(const QString& address);
QString GoneItemsMessage(const QStringList& addresses);
// For a front end without a login browser: what the site asks and where to do it.
QString BlockedElsewhereMessage(bool signIn, const QString& address);

// The exit statuses of vantrel-cli, by outcome. When several apply, the first of usage, blocked,
// no network, stopped, failed pictures, nothing found wins.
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
// failed pictures, and whether the user stopped it.
int ExitStatusOf(const RunReport& report, bool found, int failedPictures, bool stopped);
