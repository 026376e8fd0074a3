# SPDX-License-Identifier: BSD-3-Clause
# The translations helper's copies of the library's rules, for the tests that hold them to the
# library:
#   cmake -DRULE=registry_key|locale_key -DNAMES=<name;...> -P helper_rules.cmake
#       prints "name -> [key]" for each name
#   cmake -DRULE=languages -P helper_rules.cmake
#       prints "key suffix locale" for each of the helper's languages
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/CorvessaTranslations.cmake")
if(RULE STREQUAL "languages")
    _corvessa_languages()
    foreach(key suffix locale IN ZIP_LISTS _corvessa_keys _corvessa_suffixes _corvessa_locales)
        message("${key} ${suffix} ${locale}")
    endforeach()
else()
    foreach(name IN LISTS NAMES)
        cmake_language(CALL _corvessa_${RULE} "${name}" key)
        message("${name} -> [${key}]")
    endforeach()
endif()
