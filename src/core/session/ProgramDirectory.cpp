/*
 * Decides the folder the program keeps its files in, and creates it when it is missing.
 * ChooseProgramDir works only on the facts it is given. CurrentProgramDirectoryFacts gathers those
 * facts from the running process, and ResolveProgramDir joins the two and makes the folder.
 */
#include "ProgramDirectory.h"

#include "StartupRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The path as the file system resolves it, so a symbolic link to the build tree still counts.
QString Canonical(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist; then the cleaned absolute path
    // stands in for it.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

bool IsInside(const QString& path, const QString& folder) {
    // An unknown build tree never contains anything.
    if (folder.isEmpty())
        return false;
    const QString inner = Canonical(path), outer = Canonical(folder);
    // The trailing slash keeps "/a/build2" from counting as inside "/a/build"; equality covers the
    // folder itself.
    return inner == outer || inner.startsWith(WithTrailingSlash(outer));
}

} // namespace

ProgramDirectory ChooseProgramDir(const ProgramDirectoryFacts& facts) {
    const bool keepsWorkingDir = facts.portable || IsInside(facts.executableDir, facts.buildTree) ||
                                 QFileInfo::exists(WithTrailingSlash(facts.executableDir) + QStringLiteral("soft.dat"));
    // The working directory is also used when no per-user folder is known.
    if (keepsWorkingDir || facts.userDataDir.isEmpty())
        return {WithTrailingSlash(QDir(facts.workingDir).absolutePath()), false};
    return {WithTrailingSlash(facts.userDataDir), true};
}

ProgramDirectoryFacts CurrentProgramDirectoryFacts(bool portable) {
    ProgramDirectoryFacts facts;
    facts.workingDir = QDir::currentPath();
    facts.executableDir = QCoreApplication::applicationDirPath();
#ifdef VANTREL_BUILD_TREE
    // buildTree stays empty unless the build defines VANTREL_BUILD_TREE.
    facts.buildTree = QStringLiteral(VANTREL_BUILD_TREE);
#endif
    facts.userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    facts.portable = portable;
    return facts;
}

ProgramDirectory ResolveProgramDir(bool portable) {
    const ProgramDirectory dir = ChooseProgramDir(CurrentProgramDirectoryFacts(portable));
    // Permissions are set only on a folder this call created; an existing folder keeps its own.
    // The path is returned even when mkpath fails.
    if (!QFileInfo::exists(dir.path) && QDir().mkpath(dir.path)) // a folder it makes holds the login: this user's alone
        QFile::setPermissions(dir.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}
