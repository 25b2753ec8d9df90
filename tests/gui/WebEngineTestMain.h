// The start of a GUI test program that opens the web engine: it needs these set before the
// application object exists.
#pragma once

#include <QApplication>
#include <QTest>

template <typename Test> int RunWebEngineTest(int argc, char** argv) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
