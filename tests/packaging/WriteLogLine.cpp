// Writes its argument as one line of the library log, as the trace library
// does, then prints the configuration folder the library uses; finding that
// folder brings the user's copies of the installed data up to date.
#include "Log.h"
#include "ProgramFolder.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    if (writeLog(argv[1], 0) != 0)
        return 1;
    cindral::FlushLog();
    std::cout << platform::programFolder() << '\n';
    return 0;
}
