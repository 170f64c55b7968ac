// The connection entry a new document from a drive reads, as the library
// names it: the list's current entry. A window's own transfers, its write at
// close included, go to the drive the window shows instead.
#pragma once

// The library's target entry (1..32), or −1 when the library cannot name one
// (no current entry, a list it cannot read). −2 stands for a choice the user
// cancelled; this library offers no choice, so it never gives −2, and
// callers keep that branch only for a library that does. The argument is
// not used.
int QueryTargetStation(int unused);
