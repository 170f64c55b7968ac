// The connection entry a whole-set transfer acts on, as the library names it.
#pragma once

// The library's target entry; −1 when the library cannot tell one, −2 when
// the user cancelled a choice (callers report that as cancelled). The
// argument is not used.
int QueryTargetStation(int unused);
