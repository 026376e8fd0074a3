# SPDX-License-Identifier: BSD-3-Clause
PREFIX=${PREFIX:-$HOME/.local/corvessa} # where Corvessa was installed
LIBDIR=${LIBDIR:-lib}                   # its libdir there: lib/x86_64-linux-gnu under Debian's /usr
PACKAGE=${PACKAGE:-corvessa}            # corvessa6 for a Qt 6 host
export PKG_CONFIG_PATH=$PREFIX/$LIBDIR/pkgconfig
# The rpath lets the program find the library where it was installed, with no LD_LIBRARY_PATH.
g++ -std=c++17 -fPIC main.cpp -o app $(pkg-config --cflags --libs "$PACKAGE") \
    -Wl,-rpath,"$(pkg-config --variable=libdir "$PACKAGE")"
