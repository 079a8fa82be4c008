# Writes the page's service worker, sw.js, into PAGE_DIR from TEMPLATE: the
# names of the page's files (PAGE_FILES: names in PAGE_DIR, separated by
# commas) with the SHA-256 of each, and a version formed from all of them, so
# that a change of any file gives a new worker script and so a new cache.
#   cmake -DPAGE_DIR=dir -DTEMPLATE=web/sw.js.in -DPAGE_FILES=a,b -P page_version.cmake
foreach(var PAGE_DIR TEMPLATE PAGE_FILES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "page_version.cmake needs -D${var}=...")
    endif()
endforeach()

string(REPLACE "," ";" PAGE_FILES "${PAGE_FILES}")
set(entries "")
set(listing "")
foreach(name IN LISTS PAGE_FILES)
    file(SHA256 "${PAGE_DIR}/${name}" hash)
    if(entries)
        string(APPEND entries ",\n")
    endif()
    string(APPEND entries "    \"${name}\": \"${hash}\"")
    string(APPEND listing "${name} ${hash}\n")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING "${version}" 0 16 FAZORYS_PAGE_VERSION)
set(FAZORYS_PAGE_FILES "{\n${entries}\n}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/sw.js" @ONLY)
# Newer than the files it lists even when its text stayed the same, so the
# build does not write it again until one of them changes.
file(TOUCH "${PAGE_DIR}/sw.js")
