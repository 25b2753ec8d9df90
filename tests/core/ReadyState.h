// A window state ready for a test: its program directory and first-run settings in the test's folder.
#pragma once

#include "TestDir.h"
#include "session/VantrelState.h"

inline void ReadyState(VantrelState& state, const TestDir& dir) {
    state.ProgramDir = dir.path();
    state.Settings.SetPath(dir.path("soft.dat"));
    state.Settings.Load();
    state.Ready = 1;
}
