# SPDX-License-Identifier: BSD-3-Clause
# cmake -DNAMES=<name;...> -P registry_key.cmake: prints "name -> [key]" for each name, with the
# translations helper's copy of the registry-key rule.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/CorvessaTranslations.cmake")
foreach(name IN LISTS NAMES)
    _corvessa_registry_key("${name}" key)
    message("${name} -> [${key}]")
endforeach()
