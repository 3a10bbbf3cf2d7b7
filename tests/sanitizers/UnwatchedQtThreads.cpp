// Linked into every executable of a race-checked build, the program's own included.
//
// Qt's own threads (the accessibility bridge's D-Bus connection, the painter's pool, the network access thread, the X
// event reader) hand work to and from other threads through Qt's locks, which go to the kernel directly and which the
// race checker does not see: every allocation, copy and release that Qt makes for them passes for a race with the
// thread that handed the work over. Sorvane's code starts none of them and runs nothing on them, so the checker does
// not watch their memory accesses from their first instruction on; it still sees their locks. Everything else that
// Qt does, on Sorvane's threads and the GUI thread, is watched: a copy of Sorvane's memory among it.
#include <dlfcn.h>
#include <pthread.h>

#include <cstring>

extern "C" int __interceptor_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

void* startUnwatched(void* start)
{
    const ThreadStart thread = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    __tsan_ignore_thread_begin();
    void* const result = thread.routine(thread.argument);
    __tsan_ignore_thread_end(); // a thread must not end unwatched
    return result;
}

bool isInQtCore(void* address)
{
    Dl_info info;
    return dladdr(address, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, "/libQt6Core.so");
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept
{
    if (!isInQtCore(__builtin_return_address(0)))
        return __interceptor_pthread_create(thread, attributes, routine, argument);
    auto* const start = new ThreadStart{routine, argument};
    const int error = __interceptor_pthread_create(thread, attributes, startUnwatched, start);
    if (error != 0)
        delete start;
    return error;
}
