# SPDX-License-Identifier: BSD-3-Clause
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
PACKAGE=${PACKAGE:-corvessa} # corvessa6 for a Qt 6 host
# The rpath lets the program find the library where it was installed, with no LD_LIBRARY_PATH.
g++ -std=c++17 -fPIC main.cpp -o app $(pkg-config --cflags --libs "$PACKAGE") \
    -Wl,-rpath,"$(pkg-config --variable=libdir "$PACKAGE")"
