# Checks that what is written by hand beside CMake's project() tells the same version, with the
# same date: CHANGELOG.md's newest entry and AppStream's newest release. The programs, KERVO.COM,
# the page's footer, the Debian package and the FreeDOS package's LSM take theirs from project().
# Usage: cmake -DVERSION=X -DSOURCE_DIR=DIR -P tests/release/versions.cmake
file(STRINGS "${SOURCE_DIR}/CHANGELOG.md" headings REGEX "^## ")
list(GET headings 0 newest)
if(NOT newest MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "CHANGELOG.md's newest entry is not \"## VERSION (YYYY-MM-DD)\": ${newest}")
endif()
set(changelog_version "${CMAKE_MATCH_1}")
set(changelog_date "${CMAKE_MATCH_2}")
if(NOT changelog_version STREQUAL VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${changelog_version}, the project is ${VERSION}")
endif()

file(READ "${SOURCE_DIR}/data/io.github.kervo.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([^\"]+)\"")
  message(FATAL_ERROR "io.github.kervo.metainfo.xml has no release with a version and a date")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "AppStream's newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
if(NOT CMAKE_MATCH_2 STREQUAL changelog_date)
  message(FATAL_ERROR "AppStream's release ${VERSION} is dated ${CMAKE_MATCH_2}, CHANGELOG.md's ${changelog_date}")
endif()
message(STATUS "Version ${VERSION} of ${changelog_date} everywhere")
