# Lua 5.3 for the drive's script engine. The drive runs a 32-bit Lua
# (LUA_32BITS: 32-bit integers and single-precision floats, 15000 stack
# slots), so the script compiler must produce bytecode for exactly that
# machine. Debian's liblua5.3 is 64-bit; we build our own from Debian's
# source package, which scripts/setup.sh unpacks into a cache folder.
#
# On x86_64 size_t stays 8 bytes even with LUA_32BITS, and lua_dump writes
# sizeof(size_t) into the header and string lengths. The drive expects
# 4-byte sizes, so the copied sources are patched to dump and undump
# 4-byte sizes. Each patch must apply, or configuring fails.

set(QUILLMARK_LUA_SOURCE_DIR "/var/cache/quillmark/lua5.3" CACHE PATH
    "Unpacked lua5.3 source package (scripts/setup.sh puts it there)")

set(_lua_src "${QUILLMARK_LUA_SOURCE_DIR}/src")
if(NOT EXISTS "${_lua_src}/lua.h" OR NOT EXISTS "${_lua_src}/ldump.c")
  message(FATAL_ERROR "Lua 5.3 sources not found in ${QUILLMARK_LUA_SOURCE_DIR}: run scripts/setup.sh")
endif()
file(STRINGS "${_lua_src}/lua.h" _lua_release REGEX "#define LUA_VERSION_RELEASE")
if(NOT _lua_release MATCHES "\"6\"")
  message(FATAL_ERROR "Expected Lua 5.3.6 in ${QUILLMARK_LUA_SOURCE_DIR}, found: ${_lua_release}")
endif()

set(_lua_work "${CMAKE_BINARY_DIR}/lua53")
file(MAKE_DIRECTORY "${_lua_work}")

# Replaces `from` by `to` in a copied source file; each call applies one patch
# to the result of the previous ones.
function(_lua_patch file from to)
  if(DEFINED _lua_text_${file})
    set(_text "${_lua_text_${file}}")
  else()
    file(READ "${_lua_src}/${file}" _text)
  endif()
  string(FIND "${_text}" "${from}" _pos)
  if(_pos EQUAL -1)
    message(FATAL_ERROR "Lua patch for ${file} does not apply: '${from}' not found")
  endif()
  string(REPLACE "${from}" "${to}" _text "${_text}")
  set(_lua_text_${file} "${_text}" PARENT_SCOPE)
endfunction()

# Writes a patched file through a staging copy, so an unchanged result keeps
# its time stamp and nothing is rebuilt.
function(_lua_write file)
  file(WRITE "${_lua_work}/staging/${file}" "${_lua_text_${file}}")
  configure_file("${_lua_work}/staging/${file}" "${_lua_work}/${file}" COPYONLY)
endfunction()

set(_lua_core lapi.c lcode.c lctype.c ldebug.c ldo.c lfunc.c lgc.c llex.c lmem.c lobject.c
    lopcodes.c lparser.c lstate.c lstring.c ltable.c ltm.c lvm.c lzio.c)
set(_lua_libs lauxlib.c lbaselib.c lmathlib.c ltablib.c lstrlib.c lutf8lib.c lcorolib.c)
set(_lua_patched ldump.c lundump.c luaconf.h)

file(GLOB _lua_all RELATIVE "${_lua_src}" "${_lua_src}/*.h" "${_lua_src}/*.c" "${_lua_src}/*.hpp")
foreach(f IN LISTS _lua_all)
  if(NOT f IN_LIST _lua_patched)
    configure_file("${_lua_src}/${f}" "${_lua_work}/${f}" COPYONLY)
  endif()
endforeach()

_lua_patch(luaconf.h "#define LUAI_MAXSTACK\t\t1000000" "#define LUAI_MAXSTACK\t\t15000")
_lua_patch(ldump.c "DumpByte(sizeof(size_t), D);" "DumpByte(4, D);  /* the drive's size_t */")
_lua_patch(ldump.c "      DumpVar(size, D);"
           "      unsigned int size32 = (unsigned int)size;\n      DumpVar(size32, D);")
_lua_patch(lundump.c "    LoadVar(S, size);" "    { unsigned int size32; LoadVar(S, size32); size = size32; }")
_lua_patch(lundump.c "  checksize(S, size_t);" "  fchecksize(S, 4, \"size_t\");")
foreach(f IN LISTS _lua_patched)
  _lua_write(${f})
endforeach()

set(_lua_sources)
foreach(f IN LISTS _lua_core _lua_libs)
  list(APPEND _lua_sources "${_lua_work}/${f}")
endforeach()
list(APPEND _lua_sources "${_lua_work}/ldump.c" "${_lua_work}/lundump.c")

add_library(lua53 STATIC ${_lua_sources})
target_include_directories(lua53 SYSTEM PUBLIC "${_lua_work}")
target_compile_definitions(lua53 PUBLIC LUA_32BITS PRIVATE LUA_USE_POSIX)
set_target_properties(lua53 PROPERTIES C_STANDARD 99)
target_compile_options(lua53 PRIVATE -w)
target_link_libraries(lua53 PRIVATE m)
