# The site's service worker: TEMPLATE with the list of every file in SITE (the page's own folder
# as ./ besides) and a version made of their contents, so that any change to the site is a new
# version. Written only when it changes.
# Usage: cmake -DSITE=site -DTEMPLATE=service-worker.js -P service_worker.cmake
set(out ${SITE}/service-worker.js)
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
set(FILES "'./'")
set(sums "")
foreach(name ${names})
  if(IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sums "${name} ${sum}\n")
  string(APPEND FILES ", '${name}'")
endforeach()
string(SHA256 VERSION "${sums}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
configure_file(${TEMPLATE} ${out} @ONLY)
