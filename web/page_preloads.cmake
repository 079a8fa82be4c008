# Writes the page's index.html from its source with the preloads in place of
# the line "<!-- preloads -->": the core's wasm, fetched as the core's script
# fetches it, and every module of the page, so the browser fetches them all
# at once instead of one level of imports at a time. The modules are listed
# from the files themselves, so the list stays true. The line
# "<!-- languages -->" becomes the file LANGUAGES: the languages the page
# offers besides Polish (tools/make_page_catalogs.py writes it).
#   cmake -DSOURCE=index.html -DOUTPUT=... -DMODULES=a.js,b.js -DLANGUAGES=languages.html -P page_preloads.cmake
string(REPLACE "," ";" modules "${MODULES}")
list(SORT modules)
set(links "<link rel=\"preload\" href=\"fazorys_core.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin fetchpriority=\"low\">\n")
foreach(name ${modules})
    string(APPEND links "<link rel=\"modulepreload\" href=\"${name}\" fetchpriority=\"low\">\n")
endforeach()
file(READ ${SOURCE} page)
string(FIND "${page}" "<!-- preloads -->\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${SOURCE} has no <!-- preloads --> line")
endif()
string(REPLACE "<!-- preloads -->\n" "${links}" page "${page}")
file(READ ${LANGUAGES} languages)
string(FIND "${page}" "<!-- languages -->\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${SOURCE} has no <!-- languages --> line")
endif()
string(REPLACE "<!-- languages -->\n" "${languages}" page "${page}")
file(WRITE ${OUTPUT}.new "${page}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
