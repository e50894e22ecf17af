// The session against sipp as caller and as called party.
#include <gtest/gtest.h>
