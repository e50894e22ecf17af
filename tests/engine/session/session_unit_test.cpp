// The session without peers: identities, call targets, options and presence.
#include <gtest/gtest.h>
