// Compiles for the application: the flat interface alone.
#include "livelib.h"

int main() {
    LivelibEngine* engine = nullptr;
    return LivelibStart(&engine) ? 0 : 1;
}
