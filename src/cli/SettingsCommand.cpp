/*
 * Runs the settings command: it loads soft.dat, reports any notes from it and from the program
 * ini, and applies each key=value assignment to a copy. It then saves and prints every setting.
 * The keys wait and language go to vantrel.ini, and every other key goes through ApplySetting for
 * the marketplace slot. A bad assignment exits with 2 before anything is saved, and a failed save
 * exits with 1.
 */
#include "SettingsCommand.h"

#include "commands/SettingsKeys.h"
#include "session/VantrelState.h"
#include "settings/ProgramIni.h"
#include "sites/SiteTable.h"
#include "text/Translate.h"

#include <QTextStream>

#include <optional>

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
    std::optional<QString> language; // "language": zh, en or auto (empty), kept in vantrel.ini
    if (!assignments.isEmpty()) {
        // The assignments change this copy, so an error partway through leaves the loaded store as
        // it was.
        ST_SOFTDATA changed = settings.Copy();
        for (const QString& assignment : assignments) {
            QString error;
            if (assignment.startsWith(QStringLiteral("wait="))) {
                bool ok = false;
                // The text after "wait=" must be a whole number in range: "wait=abc" fails to
                // parse and "wait=-1" is below 0, and both exit with 2.
                pause = assignment.mid(5).toInt(&ok);
                if (!ok || pause < 0 || pause > kMostPagePauseSeconds) {
                    err << "message: " << Ui::tr("参数错误 wait: 0 到 60 秒") << Qt::endl;
                    return 2;
                }
            } else if (assignment.startsWith(QStringLiteral("language="))) {
                const QString value = assignment.mid(9);
                if (value != u"zh" && value != u"en" && value != u"auto") {
                    err << "message: " << Ui::tr("参数错误 language: zh、en 或 auto") << Qt::endl;
                    return 2;
                }
                // "auto" is kept as an empty value, which the listing below prints back as auto.
                language = value == u"auto" ? QString() : value;
            } else if (!ApplySetting(changed, site, assignment, &error)) {
                err << "message: " << error << Qt::endl;
                return 2; // nothing is saved
            }
        }
        const bool saved = settings.Change([&](ST_SOFTDATA& data) {
            data = changed;
            return true;
        });
        if (!saved || (pause >= 0 && !WritePagePause(programDir, pause)) ||
            (language && !WriteLanguageSetting(programDir, *language))) {
            err << "message: " << Ui::tr("无法保存设置文件(%1soft.dat 或 vantrel.ini)，设置没有改变").arg(programDir) << Qt::endl;
            return 1;
        }
    }
    // With no assignments only this listing runs; wait and language are read back from vantrel.ini
    // rather than taken from the assignments.
    for (const QString& line : DescribeSettings(settings.Copy(), site))
        out << line << '\n';
    out << "wait=" << ReadPagePause(programDir) << '\n';
    const QString chosen = ReadLanguageSetting(programDir);
    out << "language=" << (chosen.isEmpty() ? QStringLiteral("auto") : chosen) << '\n';
    return 0;
}
