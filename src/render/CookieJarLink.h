// The one cookie jar of the process as the browser engine reaches it.
#pragma once

#include <QString>
#include <QStringList>

// How the engine reaches the program's cookie jar. The window program links the jar itself (the
// default); vantrel-cli hands its own jar's functions to the engine module it loads, so both sides
// use the one jar of the process.
struct CookieJarLink {
    void (*add)(const QString& netscapeLine) = nullptr;
    QStringList (*all)() = nullptr;
    void (*remove)(const QString& netscapeLine) = nullptr;
};
// The jar linked by default: the core's in the window program, none in the engine module.
CookieJarLink DefaultCookieJarLink();
// Replaces the link; before the first page or login window.
void SetCookieJarLink(const CookieJarLink& link);
