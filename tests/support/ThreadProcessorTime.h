#pragma once

// The processor time the calling thread has used, in milliseconds: time spent waiting for a processor
// does not count, but page faults do (a busy machine raises the cost of memory-heavy work 2-5 times).

#include <QtGlobal>

#include <ctime>

inline qint64 threadProcessorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
