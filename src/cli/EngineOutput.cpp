#include "EngineOutput.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Set by the sanitizer runtimes where the program is built with one; absent otherwise.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace {

void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void KeepEngineOutputOffTheTerminal() {
    static bool done = false;
    if (done)
        return;
    done = true;
    std::fflush(stderr);
    const int terminal = fcntl(2, F_DUPFD_CLOEXEC, 3);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (terminal < 0 || nowhere < 0)
        return;
    FILE* own = fdopen(terminal, "w");
    if (!own)
        return;
    std::setvbuf(own, nullptr, _IONBF, 0);
    dup2(nowhere, 2); // dup2 clears close-on-exec: the engine's processes inherit /dev/null
    close(nowhere);
    stderr = own;
    if (__sanitizer_set_report_fd)
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(terminal)));
    qInstallMessageHandler(DropQtMessages);
}
