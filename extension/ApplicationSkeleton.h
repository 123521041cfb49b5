#pragma once

#include <QApplication>

namespace Quarel {

// The one application object; no exception leaves event delivery.
class ApplicationSkeleton : public QApplication
{
    Q_OBJECT

public:
    ApplicationSkeleton(int& argc, char** argv, int flags);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace Quarel
