#include "SettingsCommand.h"

#include "commands/SettingsKeys.h"
#include "session/VantrelState.h"
#include "settings/ProgramIni.h"
#include "sites/SiteTable.h"

#include <QTextStream>

int RunSettingsCommand(const QString& programDir, const QStringList& assignments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    SettingsStore settings;
    settings.SetPath(programDir + QStringLiteral("soft.dat"));
    settings.Load();
    for (const QString& note : {settings.TakeNote(), CheckProgramIni(programDir)}) {
        if (!note.isEmpty())
            err << "message: " << note << Qt::endl;
    }
    // Every list of this edition runs on the marketplace's slot.
    const int site = kMarketplaceSite;
    int pause = -1; // "wait": the pause between page fetches, kept in vantrel.ini
    if (!assignments.isEmpty()) {
        ST_SOFTDATA changed = settings.Copy();
        for (const QString& assignment : assignments) {
            QString error;
            if (assignment.startsWith(QStringLiteral("wait="))) {
                bool ok = false;
                pause = assignment.mid(5).toInt(&ok);
                if (!ok || pause < 0 || pause > kMostPagePauseSeconds) {
                    err << "message: 参数错误 wait: 0 到 60 秒" << Qt::endl;
                    return 2;
                }
            } else if (!ApplySetting(changed, site, assignment, &error)) {
                err << "message: " << error << Qt::endl;
                return 2; // nothing is saved
            }
        }
        const bool saved = settings.Change([&](ST_SOFTDATA& data) {
            data = changed;
            return true;
        });
        if (!saved || (pause >= 0 && !WritePagePause(programDir, pause))) {
            err << "message: 无法保存设置文件(" << programDir << "soft.dat 或 vantrel.ini)，设置没有改变" << Qt::endl;
            return 1;
        }
    }
    for (const QString& line : DescribeSettings(settings.Copy(), site))
        out << line << '\n';
    out << "wait=" << ReadPagePause(programDir) << '\n';
    return 0;
}
