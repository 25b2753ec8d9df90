// The browser engine writes to the standard error it finds: Qt's warnings about its context, the
// engine's own start-up lines, and the processes it starts, which inherit the descriptor. None of it
// is the program's, and a terminal or a script reading standard error gets only the program's lines.
#pragma once

// From the call on, descriptor 2 leads nowhere, the C stream stderr (which the program's own lines
// use) leads to the terminal it led to before, sanitizer reports follow it, and Qt's own messages are
// dropped (fatal ones still go to the terminal). Call once, before the engine's application object is
// made; later calls do nothing. Main thread.
void KeepEngineOutputOffTheTerminal();
