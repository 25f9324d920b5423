# Writes the page's service worker: the template with the build's files and a hash of their contents, so
# any change to the page, the game or its data makes a new worker that the browser installs.
#
#   cmake -DTEMPLATE=web/service-worker.js -DSITE=build/web/site -DFILES=index.html,page.js,... -P WebServiceWorker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(listed "\"./\"")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed ", \"${file}\"")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 LONGDRAW_BUILD)
set(LONGDRAW_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
