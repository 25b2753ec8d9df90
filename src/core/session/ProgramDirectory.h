// Where the program keeps "soft.dat", the extension ini, cookies.txt and the thumbnail folder "tmp".
// Both programs (the window and the command line) follow the same rule.
#pragma once

#include <QString>

struct ProgramDirectoryFacts {
    QString workingDir;    // the folder the program was started in
    QString executableDir; // the folder of the running executable
    QString buildTree;     // the build folder the executable was made in; empty when not known
    QString userDataDir;   // the per-user data folder (QStandardPaths::AppDataLocation)
    bool portable = false; // "--portable" was given
};

struct ProgramDirectory {
    QString path;         // ends with "/"
    bool perUser = false; // the per-user data folder of an installed program
};

// The working directory when the program runs with --portable, from its build tree, or with a
// "soft.dat" beside its executable; else (an installed program) the per-user data folder. Nothing
// is created.
ProgramDirectory ChooseProgramDir(const ProgramDirectoryFacts& facts);

// The facts of this process. Needs the application object (its name names the per-user folder).
ProgramDirectoryFacts CurrentProgramDirectoryFacts(bool portable);

// The program directory of this process, created when it is missing.
ProgramDirectory ResolveProgramDir(bool portable);
