#include "engine_api.h"
