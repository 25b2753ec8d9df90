#include "Thumbnails.h"

#include "session/VantrelState.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QImageReader>

QString ThumbnailCachePath(const QString& programDir, int albumIndex) {
    return programDir + QStringLiteral("tmp/%1.jpg").arg(albumIndex);
}

QImage MakeThumbnailImage(const QString& programDir, int albumIndex, const QString& coverAddress,
                          const std::function<bool()>& stillCurrent, const CoverFetcher& fetch) {
    QDir().mkpath(programDir + QStringLiteral("tmp"));
    const QString cachePath = ThumbnailCachePath(programDir, albumIndex);
    if (!stillCurrent())
        return QImage();
    QFile::remove(cachePath);
    // List pages give covers without their scheme ("//img..."): fetched over http as the page would.
    const QString address = coverAddress.startsWith(QStringLiteral("//")) ? QStringLiteral("http:") + coverAddress
                                                                          : coverAddress;
    QTemporaryFile part(cachePath + QStringLiteral(".XXXXXX.part"));
    if (address.isEmpty() || !part.open())
        return QImage();
    part.close();
    ST_HTTPREQUEST request(address, part.fileName(), 20000);
    ST_HTTPRESPONSE response;
    if (!fetch(request, response, FETCH_CACHEWRITE | FETCH_FROMCACHE) || !stillCurrent())
        return QImage();
    // Whatever the server sent, in whatever format: the ".jpg" of the file is only a name.
    QImageReader reader(part.fileName());
    reader.setDecideFormatFromContent(true);
    const QImage cover = reader.read();
    reader.setFileName(QString());
    // rename(2) replaces whatever has the cache name, a link too, and never writes through it (Qt's
    // rename would copy into a dangling link's target).
    if (stillCurrent() && std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(cachePath).constData()) == 0)
        part.setAutoRemove(false);
    if (cover.isNull())
        return QImage();
    return cover.scaled(VantrelState::ThumbWidth, VantrelState::ThumbHeight, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}
