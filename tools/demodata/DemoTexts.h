#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Interface texts of the demo collections, in plain English, by key.
QList<QPair<QString, QString>> demoInterfaceTexts();
