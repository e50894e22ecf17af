/*
 * Names the calling thread and asks for SCHED_FIFO scheduling; on false the thread keeps the
 * scheduling it had.
 */
#include "driver_callbacks.h"

#include <pthread.h>
#include <sched.h>

namespace zenu_devices {

bool RaiseDeviceThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
    sched_param param{};
    param.sched_priority = kDeviceThreadPriority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

}   // namespace zenu_devices
