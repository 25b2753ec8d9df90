// The window program's engine and the core share one program: the engine uses the core's jar.
#include "WebCookies.h"

#include "http/CookieJar.h"

CookieJarLink DefaultCookieJarLink() {
    return {AddCookieLine, AllCookieLines, RemoveCookieLine};
}
