# SPDX-License-Identifier: BSD-3-Clause
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
PACKAGE=${PACKAGE:-corvessa} # corvessa6 for a Qt 6 host
g++ -std=c++17 -fPIC main.cpp -o app $(pkg-config --cflags --libs "$PACKAGE")
