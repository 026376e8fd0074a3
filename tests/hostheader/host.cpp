// SPDX-License-Identifier: BSD-3-Clause
// A host's file that includes the public header and uses its header-only layer: it compiles
// with every common warning an error, under the host's own standard and compiler.
#include <qcorvessa.h>

int main()
{
    const QString key = corvessaPreferredLanguage(corvessaLanguageMenu().values());
    return corvessaLocale(key).name().isEmpty() && corvessaLanguages().isEmpty() ? 1 : 0;
}
