// Process entry: the program's own entry hooks (wiring.cpp) around the process start.

#include "shell/process_entry.h"
#include "shell/wiring.h"

int main(int argc, char* argv[]) { return ProcessMain(argc, argv, ProgramEntryHooks()); }
