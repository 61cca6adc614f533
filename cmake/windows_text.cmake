# windows_text.cmake: cmake -DINPUT=file -DOUTPUT=file.txt [-DBOM=ON]
# -P windows_text.cmake. Writes INPUT with CRLF line ends, as Notepad shows
# them on every Windows, and with BOM a UTF-8 byte-order mark first, by which
# Notepad tells UTF-8 from the ANSI code page.
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
set(mark "")
if(BOM)
  string(ASCII 239 187 191 mark)  # EF BB BF
endif()
file(WRITE "${OUTPUT}" "${mark}${text}")
