#pragma once

#include <QEvent>
#include <QObject>

#include <vector>

namespace sorvane::bench {

/// The processor time of the calling thread so far.
double threadCpuMs();

/// The value below which @p fraction of @p values lie.
double percentile(std::vector<double> values, double fraction);

/// Notes the GUI thread's processor time when the window's tick timer fires, which is where a tick begins. Installed
/// on the application, on the GUI thread.
class TickStart : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override;

    double cpuMs = threadCpuMs();
};

} // namespace sorvane::bench
