// The parameter access levels granted for this run of the program (set at
// start from the main configuration file).
#pragma once

// Parameter access levels 1 and 2 granted.
extern bool g_bParaAuthority1;
extern bool g_bParaAuthority2;
