# cmake -DREADINGS=Unihan_Readings.txt.bz2 -DGEN=pinyingen -DBZIP2=bzip2 -DOUT=pinyintable.cpp -P pinyintable.cmake
# The readings file as Debian ships it is compressed; the generator reads it from a pipe.
execute_process(COMMAND "${BZIP2}" -dc "${READINGS}" COMMAND "${GEN}" - "${OUT}.tmp" RESULTS_VARIABLE results)
foreach(r IN LISTS results)
  if(NOT r EQUAL 0)
    file(REMOVE "${OUT}.tmp")
    message(FATAL_ERROR "the pinyin table could not be made from ${READINGS} (${results})")
  endif()
endforeach()
file(RENAME "${OUT}.tmp" "${OUT}")
