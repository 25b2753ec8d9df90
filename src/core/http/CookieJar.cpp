/*
 * Keeps the cookies.txt file in step with the shared libcurl cookie engine. Loading parses the
 * file and feeds each line into the jar through a pooled handle. Saving writes the jar's
 * persistent lines only when they differ from the set last loaded or saved. g_jarLock guards the
 * path and that set. Until LoadCookieJar has run, the path is empty and SaveCookieJar writes
 * nothing.
 */
#include "CookieJar.h"

#include "CurlShare.h"
#include "text/WholeFile.h"

#include <QDateTime>
#include <QFile>

#include <mutex>

namespace {

std::mutex g_jarLock;
QString g_path;
QStringList g_saved; // the persistent lines as last loaded or saved

// A line counts as a session cookie when its fifth field, the expiry, is "0"; a line with fewer
// than seven fields is treated as persistent.
bool IsSessionCookie(const QString& line) {
    const QStringList fields = line.split(u'\t');
    return fields.size() >= 7 && fields[4].trimmed() == QLatin1String("0");
}

QStringList PersistentLines() {
    QStringList lines;
    for (const QString& line : AllCookieLines()) {
        if (!IsSessionCookie(line))
            lines << line;
    }
    // Sorting makes the comparison with g_saved independent of the order the engine lists cookies
    // in, so an unchanged jar causes no write.
    lines.sort();
    return lines;
}

} // namespace

QStringList ParseCookieFile(const QByteArray& contents) {
    QStringList cookies;
    for (QByteArray raw : contents.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        QString line = QString::fromUtf8(raw);
        const bool httpOnly = line.startsWith(QLatin1String("#HttpOnly_"));
        if (line.isEmpty() || (line.startsWith(u'#') && !httpOnly))
            continue;
        const QStringList fields = line.split(u'\t');
        // For a "#HttpOnly_" line the domain field must be longer than the 10-character prefix, so
        // a bare prefix with no domain is dropped.
        if (fields.size() != 7 || fields[0].size() <= (httpOnly ? 10 : 0) || fields[5].isEmpty())
            continue;
        bool numeric = false;
        fields[4].toLongLong(&numeric);
        // Only the expiry's numeric form is checked; its value is kept as written, even if already
        // past.
        if (!numeric || line.contains(QChar(0)))
            continue;
        cookies << line;
    }
    return cookies;
}

void AddCookieLine(const QString& netscapeLine) {
    PooledHandle handle;
    const QByteArray line = netscapeLine.toUtf8();
    curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, line.constData());
}

void RemoveCookieLine(const QString& netscapeLine) {
    // The same cookie, expired long ago, takes its place: the jar drops it.
    QStringList fields = netscapeLine.split(u'\t');
    if (fields.size() != 7)
        return;
    // An expiry of 1 second after the epoch is always in the past, and AllCookieLines also leaves
    // such lines out.
    fields[4] = QStringLiteral("1");
    AddCookieLine(fields.join(u'\t'));
}

QStringList AllCookieLines() {
    PooledHandle handle;
    curl_slist* list = nullptr;
    QStringList lines;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (curl_easy_getinfo(handle.get(), CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        for (curl_slist* item = list; item; item = item->next) {
            const QString line = QString::fromUtf8(item->data);
            const qint64 expiry = line.section(u'\t', 4, 4).toLongLong();
            // Expiry 0 marks a session cookie, kept however old; an expiry of 1, as
            // RemoveCookieLine writes, is left out.
            if (expiry == 0 || expiry > now)
                lines << line;
        }
        curl_slist_free_all(list);
    }
    return lines;
}

void LoadCookieJar(const QString& programDir) {
    QFile file(programDir + QStringLiteral("cookies.txt"));
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        lines = ParseCookieFile(file.read(8 * 1024 * 1024));
    for (const QString& line : lines)
        AddCookieLine(line);
    const std::lock_guard<std::mutex> lock(g_jarLock);
    g_path = programDir + QStringLiteral("cookies.txt");
    // g_saved starts as the jar's content after loading, so the first save writes only if the
    // cookies changed since.
    g_saved = PersistentLines();
}

bool SaveCookieJar() {
    const std::lock_guard<std::mutex> lock(g_jarLock);
    if (g_path.isEmpty())
        return true;
    const QStringList lines = PersistentLines();
    if (lines == g_saved)
        return true;
    QByteArray contents("# Netscape HTTP Cookie File\n");
    for (const QString& line : lines)
        contents += line.toUtf8() + '\n';
    if (!WriteWholeFile(g_path, contents, 0600)) // the login: for this user alone
        return false;
    g_saved = lines;
    return true;
}
