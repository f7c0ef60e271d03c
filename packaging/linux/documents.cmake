# Writes the .deb's copyright (the user agreement, in UTF-8 with LF line ends)
# and its Debian changelog (this version's entries of CHANGELOG.md), gzipped
# as Debian wants them.
#   cmake -DAGREEMENT=… -DCOPYRIGHT=… -DCHANGELOG_IN=… -DCHANGELOG=… -DVERSION=…
#         -DMAINTAINER=… -DDATE=YYYY-MM-DD -P documents.cmake

execute_process(COMMAND iconv -f ISO-8859-1 -t UTF-8 ${AGREEMENT}
                OUTPUT_VARIABLE agreement COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\r" "" agreement "${agreement}")
file(WRITE ${COPYRIGHT} "${agreement}")

# This version's section: from its heading to the next one. "- " items become
# "  * " and their continuation lines keep their place under the text.
file(STRINGS ${CHANGELOG_IN} lines ENCODING UTF-8)
set(entries "")
set(inside FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    if(line MATCHES "^## ${VERSION} ")
      set(inside TRUE)
    else()
      set(inside FALSE)
    endif()
  elseif(inside AND line MATCHES "^- ")
    string(REGEX REPLACE "^- " "  * " line "${line}")
    string(APPEND entries "${line}\n")
  elseif(inside AND line MATCHES "^  [^ ]")
    string(APPEND entries "  ${line}\n")
  endif()
endforeach()
if(entries STREQUAL "")
  message(FATAL_ERROR "CHANGELOG.md has no entries under \"## ${VERSION}\"")
endif()

execute_process(COMMAND date -u -R -d "${DATE} 12:00:00"
                OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(folder ${CHANGELOG} DIRECTORY)
set(plain ${folder}/changelog)
file(WRITE ${plain} "tvime (${VERSION}) stable; urgency=medium\n\n${entries}\n -- ${MAINTAINER}  ${stamp}\n")
execute_process(COMMAND gzip -9nf ${plain} COMMAND_ERROR_IS_FATAL ANY)
