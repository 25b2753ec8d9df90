// Small market-sim shops for the list and download tests: items of two 1 KiB pictures each, sales
// of 10, 20, 30… "人付款".
#pragma once

#include "Catalogue.h"
#include "MarketSim.h"
#include "ReadyState.h"
#include "TestDir.h"
#include "session/VantrelState.h"

#include <QStringList>

#include <memory>

inline sim::Shop SmallShop(const QString& kind, const QString& host, const QString& nick, const QStringList& names,
                           int firstId, int pageSize) {
    sim::Shop shop;
    shop.kind = kind;
    shop.host = host;
    shop.nick = nick;
    shop.company = nick;
    shop.pageSize = pageSize;
    for (int i = 0; i < names.size(); ++i) {
        sim::Item item;
        item.id = QString::number(firstId + i);
        item.name = names[i];
        item.sales = QString::number(10 * (i + 1)) + QStringLiteral("人付款");
        item.pictures = 2;
        item.descriptionPictures = 0;
        item.pictureKB = 1;
        shop.items << item;
    }
    return shop;
}

// Serves the catalogue from a market-sim of the test's own through http_proxy, and readies a state
// whose files (first-run settings) are in the test's folder. False when market-sim could not start.
inline bool ServeForState(std::unique_ptr<sim::MarketSim>& market, const sim::Catalogue& catalogue, VantrelState& state,
                          const TestDir& dir) {
    market = std::make_unique<sim::MarketSim>(catalogue);
    if (!market->Start())
        return false;
    qputenv("http_proxy", market->address().toUtf8());
    ReadyState(state, dir);
    return true;
}

// The names of the albums in the state's list, in order.
inline QStringList AlbumNames(const VantrelState& state) {
    QStringList names;
    for (const auto& album : state.Albums.snapshot())
        names << album.strName;
    return names;
}
