#!/usr/bin/env bash
# Wine's 64-bit loader (the wine wrapper complains on every start about the 32-bit half
# that 64-bit programs do not need), with address-space randomisation off: Debian's Wine
# has no preloader to keep the low addresses free, so now and then the loader's heap
# lands on the page Wine needs at 0x7ffe0000 and the program dies at its start with
# "failed to map the shared user data". Children inherit the setting.
#   bash scripts/wine.sh PROGRAM [ARG...]
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if setarch "$(uname -m)" -R true 2>/dev/null; then
  exec setarch "$(uname -m)" -R "$wine" "$@"
fi
exec "$wine" "$@"
