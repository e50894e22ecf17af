// Must not compile for the application: an engine-internal header.
#include "rtp/receiver.h"
