#pragma once

#include <QUuid>

// Stores where a collection's navigation starts in a test: segment 1, card `page`, chip `row`,
// every mood, no exterior filter and the made-to-order switch off.
void storeNavigationStart(const QUuid& collection, int page = 1, int row = 1);
