// The walk over a list of the later layouts: the first reader of the table that reads an album from
// the first page reads every further page, fetched as its layout pages.
#pragma once

#include "ListContext.h"
#include "ListReaders.h"

// Walks the list whose first page is already there (its text as fetched or rendered). Returns false,
// adding nothing, when no reader knows the page.
bool WalkLaterList(ListContext& context, const QString& listAddress, const QString& firstPage);

// The same, fetching the first page from the list's address first. False also when that fails.
bool WalkLaterList(ListContext& context, const QString& listAddress);

// The address of page n (from 2) of the list in the paging of its layout; empty when there is none.
QString LaterPageAddress(const QString& listAddress, ListPaging paging, int n, const ListedPage& previous,
                         int firstPageSize);

// The address with the query key set to the value: replaced where the key is, appended otherwise.
QString WithQueryValue(const QString& address, const QString& key, const QString& value);

// A list that only the later layouts have (a category list of s.taobao.com/list, a 1688 search):
// names the list's folder by its search words (else the time) and walks it from its address.
void ParseLaterList(const QString& listAddress, ListContext& context);
