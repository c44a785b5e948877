# cmake -DSECTIONS=<table> -DOUTPUT=<file> -P WriteLicenses.cmake
#
# Writes the collected licences: a contents list, then per work a heading and
# the package's copyright file as it stands. The file is UTF-8 with a byte
# order mark and CRLF line ends, so that Notepad on any Windows shows it
# right (the copyright files hold names such as "Schüller").

set(rule "========================================================================")
set(contents "")
set(body "")
set(number 0)

function(kx_licence_section work what where package copyright)
  math(EXPR number "${number} + 1")
  file(READ ${copyright} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(STRIP "${text}" text)
  string(APPEND contents "  ${number}. ${work}: in ${where}\n")
  string(APPEND body "\n\n${rule}\n${number}. ${work}\n"
         "   ${what}; in ${where}\n"
         "   from Debian's ${package}\n${rule}\n\n${text}\n")
  foreach(name number contents body)
    set(${name} "${${name}}" PARENT_SCOPE)
  endforeach()
endfunction()

include(${SECTIONS})

set(text "Third-party works in Kurvex and Tessaro
${rule}

The programs Kurvex.exe and Tessaro.exe and the screen font kurvex.fon
contain the works of others listed below. Each is used under its own
licence, which follows its heading: the copyright file of the Debian
package it comes from, as that package gives it.

This software is based in part on the work of the Independent JPEG Group.

Contents
${contents}${body}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${OUTPUT}.tmp "${byte_order_mark}${text}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
